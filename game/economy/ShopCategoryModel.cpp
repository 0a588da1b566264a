/*
 * Binds the category's content fields and resolves its title through LocalizedText, with the
 * written title as the fallback.
 */
#include "game/economy/ShopCategoryModel.h"

#include "game/ui/text/LocalizedText.h"

namespace game {

void ShopCategoryModel::visit(engine::Fields& f) {
    f("id", id);
    f("items", items);
    f("title", title);
}

std::string ShopCategoryModel::DisplayTitle() const { return LocalizedText::TranslateOr(TitleTerm(), title); }

}  // namespace game
