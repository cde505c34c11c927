/*
 * Shows popups through PopupBuilder and PopupManager and follows them from request to destruction.
 * A request is turned into a copy of the template under the manager's object, and its
 * PopupComponents give access to the title, text, picture and buttons. Time is stepped by hand, so
 * scales can be read in the middle of an animation. A popup leaves through its button or Close,
 * shrinks first and is destroyed afterwards, which is why the tests hold a Ref when they need to
 * see it go.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupComponents.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupTemplate.h"
#include "tests/engine/ui/UiFixture.h"

namespace wl::test {
namespace {

class Popups : public UiGame {
protected:
    Popups() {
        // Order 10 puts the popups in front of the canvas of order 0 that the touch test adds.
        Canvas& canvas = MakeCanvas(10);
        manager = &canvas.sceneObject().AddComponent<PopupManager>();
        manager->popupTemplate = &PopupTemplate::Get();
        // The waits below are built on this value: the heading's bounce takes twice as long, 0.6
        // s, and a closing popup is gone within 0.45 s.
        manager->animationDuration = 0.3f;
    }
    // The popup must not be null and must hold a PopupComponents, since the result is dereferenced
    // at once.
    static PopupComponents& Parts(SceneObject* popup) { return *popup->GetComponentInChildren<PopupComponents>(true); }
    static float Scale(Transform& t) { return t.localScale().x; }
    PopupManager* manager = nullptr;
};

TEST_F(Popups, ADefaultRequestShowsTitleContentAndOnlyTheConfirmButton) {
    SceneObject* popup = PopupBuilder().Show();
    ASSERT_NE(popup, nullptr);
    PopupComponents& parts = Parts(popup);
    // Read before the first frame, to show later that a request without a text size leaves the
    // template's size alone.
    const float templateSize = parts.text->fontSize();
    StepFrames(1);
    EXPECT_EQ(parts.title->text(), "Title");
    EXPECT_EQ(parts.text->text(), "Content");
    EXPECT_EQ(parts.text->alignment(), TextAlignment::Center);
    EXPECT_EQ(parts.text->fontSize(), templateSize);
    EXPECT_FALSE(parts.image) << "no picture: its element is gone";
    EXPECT_TRUE(parts.confirm);
    EXPECT_FALSE(parts.decline);
    EXPECT_TRUE(popup->GetComponent<Image>()->raycastTarget) << "blocks touches behind it";
    EXPECT_EQ(&popup->transform().parent()->sceneObject(), &manager->sceneObject());
}

TEST_F(Popups, BodyTextAlignmentAndSizeComeFromTheRequestAndThePictureIsTinted) {
    // The two flags are the confirm and the decline button, so this popup has no button to close
    // it.
    PopupBuilder b("Credits", "Made by us", &SpriteRegistry::White(), false, false);
    b.textAlignment = TextAlignment::Left;
    b.textSize = 60;
    b.graphicTint = Color(1, 0, 0, 1);
    SceneObject* popup = b.Show();
    PopupComponents& parts = Parts(popup);
    EXPECT_EQ(parts.text->alignment(), TextAlignment::Left);
    EXPECT_EQ(parts.text->fontSize(), 60);
    ASSERT_TRUE(parts.image);
    EXPECT_EQ(parts.image->color(), Color(1, 0, 0, 1));
    EXPECT_FALSE(parts.confirm);
    EXPECT_FALSE(parts.decline);

    SceneObject* plain = PopupManager::ShowPopup("A", "B", &SpriteRegistry::White());
    EXPECT_EQ(Parts(plain).image->color(), Color::white()) << "no tint means white";

    // Without buttons it stays until a caller closes it.
    StepSeconds(5);
    // A Ref turns false when its object is destroyed, while the raw pointer could no longer be
    // used to ask.
    Ref<SceneObject> ref = popup;
    EXPECT_TRUE(ref);
    manager->Close(popup);
    StepSeconds(1);
    EXPECT_FALSE(ref);
}

TEST_F(Popups, ALongTextScrollsInsideTheBodyInsteadOfSpillingOver) {
    std::string lines;
    for (int i = 0; i < 40; ++i) lines += "A line of the credits\n";
    SceneObject* popup = PopupManager::ShowPopup("Credits", lines);
    PopupComponents& parts = Parts(popup);
    StepSeconds(1);
    RectTransform& text = parts.text->rectTransform();
    // The body is the direct parent of the text; it carries both the mask and the scroll view.
    RectTransform& body = *text.transform().parent()->sceneObject().GetComponent<RectTransform>();
    EXPECT_GT(text.rect().height, body.rect().height * 2) << "the text's rect holds all its lines";
    EXPECT_NE(body.sceneObject().GetComponent<RectMask2D>(), nullptr) << "and is clipped to the body";
    auto* scroll = body.sceneObject().GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->content(), &text);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1) << "starts at the top";

    PopupBuilder brief("Short", "One line");
    PopupComponents& shortParts = Parts(brief.Show());
    StepSeconds(1);
    // The height is compared with the first popup's body. Both popups come from the same template,
    // so their bodies are equally high.
    EXPECT_FLOAT_EQ(shortParts.text->rectTransform().rect().height, body.rect().height) << "a short text keeps the body's height";
}

TEST_F(Popups, ADelayedBodyWaitsWhileTheHeadingBouncesInAtOnce) {
    PopupBuilder b;
    b.graphic = &SpriteRegistry::White();
    // With a delay of 2 s, the body is still at scale 0 after 1 s, has begun to grow at 2.2 s and
    // is at full size at 3.2 s. The heading ignores the delay.
    b.delay = 2;
    SceneObject* popup = b.Show();
    PopupComponents& parts = Parts(popup);
    Transform& heading = *parts.title->transform().parent();
    Transform& body = *parts.text->transform().parent();
    Transform& picture = parts.image->transform();
    const float rootBefore = Scale(popup->transform());
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Scale(heading), 1) << "0.6 s of bounce are over";
    EXPECT_FLOAT_EQ(Scale(body), 0);
    EXPECT_FLOAT_EQ(Scale(picture), 0);
    EXPECT_FLOAT_EQ(Scale(popup->transform()), rootBefore) << "the root keeps its template scale";
    StepSeconds(1.2f);
    EXPECT_GT(Scale(body), 0);
    EXPECT_LT(Scale(picture), 1);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Scale(body), 1);
    EXPECT_FLOAT_EQ(Scale(picture), 1);
    EXPECT_FLOAT_EQ(Scale(popup->transform()), 1);
}

TEST_F(Popups, ConfirmCallsItsCallbackOnceThenThePopupShrinksAndIsDestroyedOnce) {
    int confirms = 0, declines = 0;
    SceneObject* seen = nullptr;
    PopupBuilder b;
    b.showDeclineButton = true;
    b.confirmCallback = [&](SceneObject* p) {
        ++confirms;
        seen = p;
        EXPECT_TRUE(p->alive()) << "the callback runs while the popup exists";
    };
    b.declineCallback = [&](SceneObject*) { ++declines; };
    SceneObject* popup = b.Show();
    Ref<SceneObject> ref = popup;
    // Taken while the popup is whole, so the button can be pressed and queried without looking it
    // up again.
    Ref<Button> confirm = Parts(popup).confirm;
    StepSeconds(1);
    confirm->Press();
    // The first press has already made the button non-interactable, so this one must not reach the
    // callback.
    confirm->Press();
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(seen, popup);
    EXPECT_FALSE(confirm->interactable());
    manager->Close(popup);  // a second close while it closes
    // Half of the 0.3 s animation: the popup is smaller but still alive. The next wait brings the
    // total to 0.45 s, past the end.
    StepSeconds(0.15f);
    ASSERT_TRUE(ref);
    EXPECT_LT(Scale(popup->transform()), 1);
    StepSeconds(0.3f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(declines, 0);
    // Closing null is accepted and does nothing that the test would notice.
    manager->Close(nullptr);
}

TEST_F(Popups, ACallbackMayOpenAnotherPopupDrawnAboveTheClosingOne) {
    SceneObject* second = nullptr;
    PopupBuilder first;
    // The callback runs inside Press, so `second` is already set when Press returns.
    first.confirmCallback = [&](SceneObject*) { second = PopupManager::ShowPopup("Next", "Popup"); };
    SceneObject* popup = first.Show();
    StepSeconds(1);
    Parts(popup).confirm->Press();
    ASSERT_NE(second, nullptr);
    const auto& children = manager->transform().children();
    // Later siblings are drawn over earlier ones, so the last child is the one on top.
    EXPECT_EQ(children.back(), &second->transform());
    // The first popup is still shrinking and stays in the list until it is gone.
    EXPECT_EQ(manager->openPopups.size(), 2u);
}

TEST_F(Popups, TouchesPassTheBackgroundOnlyWhenTheRequestSaysSo) {
    RectTransform& behindCanvas = MakeCanvas(0).rectTransform();
    // The button is 200 wide and high around the very point that is tapped, so only something in
    // front of it can stop the tap.
    Image& pic = Picture("Behind", behindCanvas, {300, 600}, {200, 200});
    auto& behind = pic.sceneObject().AddComponent<Button>();
    int presses = 0;
    behind.onClick.Add(Delegate<>::FromCallable([&] { ++presses; }));

    PopupBuilder blocking;
    blocking.showConfirmButton = false;
    SceneObject* a = blocking.Show();
    StepSeconds(1);
    Tap({300, 600});
    EXPECT_EQ(presses, 0);
    // Removed directly and given a frame, so that this popup cannot block the tap in the second
    // half.
    Destroy(*a);
    StepFrames(1);

    // The copy differs from the first request in one flag, so the press that now arrives can only
    // be due to that flag.
    PopupBuilder passing = blocking;
    passing.blockBackgroundRaycasts = false;
    passing.Show();
    StepSeconds(1);
    Tap({300, 600});
    EXPECT_EQ(presses, 1);
}

TEST_F(Popups, ShowingWithoutAManagerLogsAndShowsNothing) {
    std::vector<std::string> errors;
    // The handler writes to `errors` by reference. The connection is declared after it and is
    // therefore destroyed before it.
    auto log = Log::OnMessage.Connect([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Error) errors.push_back(m);
    });
    EXPECT_EQ(PopupManager::ShowPopup(nullptr), nullptr);
    // The second way to fail: the request is valid but its manager is gone. The first was a null
    // request while the manager existed. Each has to log one error.
    Destroy(manager->sceneObject());
    StepFrames(1);
    EXPECT_EQ(PopupBuilder().Show(), nullptr);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "PopupBuilder or PopupManager was null, on stack or heap?");
}

}  // namespace
}  // namespace wl::test
