/*
 * Drives routines, timed calls, messages by name and events through one behaviour, Worker, a few
 * frames at a time. StartRoutine runs a routine up to its first co_await, and later frames resume
 * it when its wait is over. Worker leaves its trace in ticks and log, which the tests compare
 * after a known number of frames. Methods reached by name have to be in its DeclareMethods table.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class Worker : public Behaviour {
    ENGINE_COMPONENT(Worker, Behaviour)
public:
    std::vector<std::string> log;
    // The test fills this from StartRoutine's result, which comes back only after the routine's
    // first part has run, so StopsItself may use it only after its first wait.
    RoutineHandle self;
    int ticks = 0;
    bool flag = false;

    Routine Ticker() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine StopsItself() {
        log.push_back("begin");
        co_await NextFrame{};
        // Stopping the running routine does not cut it off here: it goes on to the next co_await
        // and is not resumed from there.
        StopRoutine(self);
        log.push_back("after stop, before the next wait");
        co_await NextFrame{};
        log.push_back("never");
    }
    Routine Seconds() {
        co_await WaitSeconds{1.0f};
        // Logs the time in rounded tenths of a second, so 1.0 s reads as 10 and small float errors
        // do not show.
        log.push_back("1s at " + std::to_string(static_cast<int>(Time::time() * 10 + 0.5f)));
    }
    Routine Waits() {
        co_await Until{[this] { return flag; }};
        log.push_back("until");
        // Sub runs at once to its own wait, so "sub" appears in the same frame as "until"; when
        // Sub ends, this routine also goes on within that frame.
        co_await Sub();
        log.push_back("after sub");
    }
    Routine Sub() {
        log.push_back("sub");
        co_await NextFrame{};
        log.push_back("sub done");
    }
    Routine Timed() { co_return; }
    void Ping() { log.push_back("ping"); }
    void Add(int n) { ticks += n; }
    static void DeclareMethods(MethodTable<Worker>& m) {
        m.Add("Ping", &Worker::Ping);
        m.Add("Add", &Worker::Add);
        m.Add("Ticker", &Worker::Ticker);
    }
};

// Makes SetDone() callable, so the test decides when the operation ends.
class Op : public AsyncOperation {
public:
    void Finish() { SetDone(); }
};

class RoutineTest : public RuntimeTest {
protected:
    Worker* Make(const char* name = "w") { return SceneObject::Create(name)->AddComponent<Worker>(); }
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
    Worker* w = Make();
    w->StartRoutine(w->Ticker());
    EXPECT_EQ(w->ticks, 1);
    Frames(3);
    // One tick from the start itself and one from each of the three frames.
    EXPECT_EQ(w->ticks, 4);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedOrDestroyed) {
    Worker* w = Make();
    w->StartRoutine(w->Ticker());
    w->sceneObject()->SetActive(false);
    w->sceneObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(w->ticks, 1) << "a deactivated object's routines do not come back";

    w->StartRoutine(w->Ticker());
    Object::DestroyImmediate(w->sceneObject());
    Frames(2);  // nothing to resume; the frame was freed without a crash
    SUCCEED();
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopIt) {
    Worker* w = Make();
    w->StartRoutine(w->Ticker());
    w->setEnabled(false);
    Frames(2);
    EXPECT_EQ(w->ticks, 3);
}

TEST_F(RoutineTest, StoppingFromInsideEndsAtTheNextWait) {
    Worker* w = Make();
    w->self = w->StartRoutine(w->StopsItself());
    Frames(3);
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin", "after stop, before the next wait"}));
    EXPECT_FALSE(w->self.running());
}

TEST_F(RoutineTest, RefusedOnAnInactiveObject) {
    Worker* w = Make();
    w->sceneObject()->SetActive(false);
    LogCapture log;
    // A refusal is a handle that tests false plus a log entry.
    EXPECT_FALSE(w->StartRoutine(w->Ticker()));
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(RoutineTest, WaitsInScaledSecondsPredicatesSubRoutinesAndAsyncOperations) {
    Worker* w = Make();
    w->StartRoutine(w->Seconds());
    // Nine frames of 0.1 s leave the 1 s wait unfinished; the tenth completes it.
    Runtime::RunFrames(9, 0.1f);
    EXPECT_TRUE(w->log.empty());
    Runtime::RunFrames(1, 0.1f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"1s at 10"}));

    w->log.clear();
    w->StartRoutine(w->Waits());
    Frames(2);
    EXPECT_TRUE(w->log.empty());
    w->flag = true;
    Frames(1);
    EXPECT_EQ(w->log, (std::vector<std::string>{"until", "sub"}));
    Frames(1);
    EXPECT_EQ(w->log, (std::vector<std::string>{"until", "sub", "sub done", "after sub"}));

    auto op = std::make_shared<Op>();
    bool resumed = false;
    struct Local {
        // The operation is taken by value because a coroutine keeps its parameters in its own
        // frame, which holds the shared pointer across the wait. flag is a reference, so the
        // caller's variable has to outlive the routine.
        static Routine AwaitOp(std::shared_ptr<Op> op, bool& flag) {
            co_await op;
            flag = true;
        }
    };
    w->StartRoutine(Local::AwaitOp(op, resumed));
    Frames(2);
    EXPECT_FALSE(resumed);
    op->Finish();
    Frames(1);
    EXPECT_TRUE(resumed);
}

TEST_F(RoutineTest, TimedCallsByName) {
    Worker* w = Make();
    w->CallLater("Ping", 0.5f);
    w->CallRepeating("Add", 0.0f, 0.25f);
    EXPECT_TRUE(w->IsCallPending("Ping"));
    Runtime::RunFor(1.0f, 0.05f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"ping"}));
    EXPECT_FALSE(w->IsCallPending("Ping"));
    // Without a name the question covers any timed call: Ping ran once and is gone, while the
    // repeating Add stays pending until it is cancelled.
    EXPECT_TRUE(w->IsCallPending());
    w->CancelCalls("Add");
    EXPECT_FALSE(w->IsCallPending());

    LogCapture log;
    w->CallLater("NoSuchMethod", 0);
    Frames(1);
    EXPECT_TRUE(log.Contains("NoSuchMethod"));
}

TEST_F(RoutineTest, MessagesByNameReachTheObjectAndItsChildren) {
    Worker* parent = Make("parent");
    auto* childGo = SceneObject::Create("child", parent->transform());
    Worker* child = childGo->AddComponent<Worker>();
    parent->sceneObject()->BroadcastByName("Ping");
    EXPECT_EQ(parent->log.size(), 1u);
    EXPECT_EQ(child->log.size(), 1u);
    // Unlike the broadcast, this reaches only the object itself, so the child's ticks stay 0. The
    // std::any holds an int, as Add takes.
    parent->SendByName("Add", std::any(5));
    EXPECT_EQ(parent->ticks, 5);
    EXPECT_EQ(child->ticks, 0);

    LogCapture log;
    parent->SendByName("Unknown", SendOptions::ReceiverOptional);
    EXPECT_TRUE(log.entries().empty());
    parent->SendByName("Unknown");
    EXPECT_TRUE(log.Contains("has no receiver"));
    parent->SendByName("Ticker");
    Frames(1);
    // 5 from Add, 1 as Ticker starts and 1 from the frame.
    EXPECT_EQ(parent->ticks, 7) << "a routine method called by name starts as a routine";
}

TEST_F(RoutineTest, EventsSkipDestroyedListeners) {
    Event<int> ev;
    Worker* a = Make("a");
    Worker* b = Make("b");
    ev.Add(a, &Worker::Add);
    ev.Add(b, &Worker::Add);
    int free = 0;
    ev.Add([&](int n) { free += n; });
    Object::DestroyImmediate(a->sceneObject());
    ev.Invoke(2);
    EXPECT_EQ(b->ticks, 2);
    EXPECT_EQ(free, 2);
    // Three listeners were added; the one whose object was destroyed no longer counts.
    EXPECT_EQ(ev.count(), 2);
}

}  // namespace
