/*
 * Binds an item's content fields and derives its localisation term from the written title.
 */
#include "game/economy/ShopItemModel.h"

#include <cctype>

#include "game/ui/text/LocalizedText.h"

namespace game {

void ShopItemModel::visit(engine::Fields& f) {
    f("id", id);
    f("categoryIndex", categoryIndex);
    f("amount", amount);
    f("price_coin", price_coin);
    f("icon", icon);
    f("material", material);
    f("mesh", mesh);
    f("preview", preview);
    f("title", title);
}

std::string ShopItemModel::TitleTerm() const {
    std::string term = "shop_item_";
    // std::tolower is undefined for negative values other than EOF, which a signed char gives for
    // non-ASCII bytes; hence the cast to unsigned char first.
    for (char c : title) term += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return term;
}

std::string ShopItemModel::DisplayTitle() const { return LocalizedText::TranslateOr(TitleTerm(), title); }

}  // namespace game
