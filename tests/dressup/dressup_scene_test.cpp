// The shipped scene 5 loads and keeps the layout the dress-up code relies on.
#include "dressup_fixture.h"

namespace dressup_testing {
namespace {

TEST_F(DressupTest, SceneFiveLoadsAndDressesFromItsCategoryBar) {
    ASSERT_TRUE(engine_->loadSceneNow(5)) << engine_->sceneLoader().lastError();
    engine_->step(1.0 / 60);
    script_ = engine_->findComponent<DressupScript>();
    ASSERT_NE(script_, nullptr);
    ASSERT_EQ(script_->Item_Array.size(), 20u);
    ASSERT_NE(engine_->find("MainCoinBar"), nullptr);
    ASSERT_NE(engine_->find("Model_appear (1)"), nullptr);
    platform::SceneObject* bar =
        engine_->findPath("Canvas/ItemContentCanvas/Dressup_Content/CategoryBar/Content");
    ASSERT_NE(bar, nullptr);
    engine_->input().press(*bar->child(1)->getComponent<platform::Button>());
    EXPECT_EQ(script_->Itemsid, 1);
    platform::SceneObject* container = script_->DpanelArray->child(0);
    ASSERT_GE(container->childCount(), 12u);
    engine_->input().press(*container->child(0)->child(0)->getComponent<platform::Button>());
    auto* worn = script_->Item_Array[1].Ch1_item->getComponent<platform::SpriteRenderer>();
    EXPECT_TRUE(worn->enabled());
    EXPECT_EQ(nameOf(worn->sprite), "lehenga_01");
    EXPECT_TRUE(container->child(3)->child(3)->ownActive());  // 250 coins
}

}  // namespace
}  // namespace dressup_testing
