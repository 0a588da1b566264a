#pragma once
// Named ring pools filled at start: for each entry, `size` deactivated copies of its template wait
// under the pooler. A request hands out the copy at the front of its ring, activated, and moves it
// to the back: it is handed out again `size` requests later, whether or not its user is done.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class Pooler : public engine::Component {
public:
    struct item {
        std::string type;
        engine::Ref<engine::GameObject> itemTemplate;
        int size = 0;
        void visit(engine::Fields& f);
        static constexpr int kMaxSize = 10000;
    };

    // The last pooler created.
    static engine::Ref<Pooler> Instance;

    std::vector<item> items;
    std::map<std::string, std::deque<engine::Ref<engine::GameObject>>> itemDictionary;
    engine::Ref<engine::GameObject> poolItem;

    // The next copy of `type`, activated; none when no ring of that type exists.
    engine::GameObject* GetItemFromPool(const std::string& type);
    int GetItemSizeFromPool(const std::string& type) const;
    // Every copy back under the pooler, deactivated, at its local origin with scale 1.
    void ReAttach();

    void visit(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
};

}  // namespace game
