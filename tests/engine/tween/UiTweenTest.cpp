/*
 * Runs four tweens on one bar object and steps the world past their ends, expecting the image's
 * fill and alpha, the group's alpha and finally the delayed colour to land exactly on their
 * targets.
 */
#include "engine/testing/TestWorld.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using namespace es;

TEST(UiTween, ImageFadeFillAndGroupAlphaReachTheirEnds) {
    TestWorld tw;
    GameObject* go = tw.Create("Bar");
    auto* image = go->AddComponent<ui::Image>();
    auto* group = go->AddComponent<ui::CanvasGroup>();
    image->fillAmount(1);
    DOFillAmount(image, 0.25f, 0.3f);
    DOFade(image, 0.5f, 0.3f);
    DOFade(group, 0, 0.3f);
    // Still waiting at the 0.4 s check; it runs from 0.5 s to 0.8 s and is over by the last check
    // at 0.9 s.
    DOColor(image, Color(1, 0, 0, 0.5f), 0.3f).SetDelay(0.5f);
    EXPECT_TRUE(DOTween::IsTweening(image));
    tw.StepSeconds(0.4f);
    EXPECT_EQ(image->fillAmount(), 0.25f);
    EXPECT_EQ(image->color.a, 0.5f);
    EXPECT_EQ(group->alpha, 0);
    tw.StepSeconds(0.5f);
    EXPECT_EQ(image->color, Color(1, 0, 0, 0.5f));
}
