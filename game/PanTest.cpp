/*
 * Reads the touches once a frame and splits them by count: one finger is followed as a swipe, two
 * or more go to the camera movement. A swipe keeps its start in m_screenPos between frames, and
 * its direction is worked out only when the finger lifts or the touch is cancelled.
 */
#include "game/PanTest.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Maths.h"
#include "engine/render/Camera.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(PanTest);

namespace {

const char* DirectionName(gDefine::Direction d) {
    switch (d) {
        case gDefine::Direction::Up: return "Up";
        case gDefine::Direction::Down: return "Down";
        case gDefine::Direction::Left: return "Left";
        case gDefine::Direction::Right: return "Right";
    }
    // A value outside the four cases is also named "Up".
    return "Up";
}

}  // namespace

gDefine::Direction PanTest::HandDirection(Vector2 StartPos, Vector2 EndPos) const {
    // From (100, 100) to (160, 130) the swipe covers 60 across and 30 up, so it is horizontal, and
    // the larger end x makes it Right.
    if (Maths::Abs(StartPos.x - EndPos.x) > Maths::Abs(StartPos.y - EndPos.y))
        return StartPos.x > EndPos.x ? gDefine::Direction::Left : gDefine::Direction::Right;
    return m_screenPos.y > EndPos.y ? gDefine::Direction::Down : gDefine::Direction::Up;
}

void PanTest::OnFrame() { MobileInput(); }

void PanTest::MobileInput() {
    int touches = Input::touchCount();
    if (touches == 1)
        OneFinger();
    else if (touches > 1)
        TwoFingers();
}

void PanTest::OneFinger() {
    Touch touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
        Log::Info("Began");
        // The start stays fixed while the finger moves, so the logged direction compares the first
        // and last points and ignores the path between them.
        m_screenPos = touch.position;
    } else if (touch.phase == TouchPhase::Moved) {
        Log::Info("Moved");
    }
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        Log::Info("Ended");
        Log::Info(std::string("mDirection: ") + DirectionName(HandDirection(m_screenPos, touch.position)));
    }
}

// The finger further right (and the one higher up) gives the movement, so spreading moves the camera forward and
// pinching moves it back. A finger that did not move this frame counts as lying at the origin.
void PanTest::TwoFingers() {
    // With three or more touches only the first two count.
    Touch first = Input::GetTouch(0);
    Touch second = Input::GetTouch(1);
    if (first.phase == TouchPhase::Ended || second.phase == TouchPhase::Ended) return;
    Vector2 firstPos, firstMove;
    if (first.phase == TouchPhase::Moved) firstPos = first.position, firstMove = first.deltaPosition;
    // Nothing moves unless the second finger moved this frame; only the first may have stayed
    // still.
    if (second.phase != TouchPhase::Moved) return;
    // Each axis takes the movement of one finger only. With the first at (300, 200) moving (6, 2)
    // and the second at (100, 100) moving (-5, -1), dx is 6 and dy is 2, so a frame of 0.02 s
    // moves the camera 0.16 units forward.
    float dx = firstPos.x > second.position.x ? firstMove.x : second.deltaPosition.x;
    float dy = firstPos.y > second.position.y ? firstMove.y : second.deltaPosition.y;
    Camera* cam = Camera::main();
    if (!cam) return;
    Transform* t = cam->transform();
    t->setPosition(t->position() + t->forward() * ((dx + dy) * Time::deltaTime()));
}

void PanTest::MouseInput() {
    if (Input::GetMouseButtonDown(0)) m_screenPos = Vector2(Input::mousePosition());
    if (Input::GetMouseButtonUp(0)) {
        Vector2 end(Input::mousePosition());
        Log::Info(std::string("mDirection: ") + DirectionName(HandDirection(m_screenPos, end)));
    }
}
