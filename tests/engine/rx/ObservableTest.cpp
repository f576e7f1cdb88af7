/*
 * Checks what reaches a subscriber of a stream, in what order, and that an error or a completion
 * ends it once. Trace subscribes and writes down the signals as text, so a test compares one list
 * with the expected one. Manual keeps the observers handed to it, letting a test send signals from
 * outside in whatever order it wants, while fromList emits during the subscribe call itself. A
 * test has to subscribe first, since Manual has no observer to drive before that.
 */
#include "engine/rx/Observable.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using engine::rx::Observable;
using engine::rx::Observer;

namespace {

// Everything a subscriber saw, in order, as text ("v:1", "error:x", "completed").
template <class T>
struct Trace {
    std::vector<std::string> events;
    // The actions hold a pointer to this Trace, so it has to stay in place while the stream can
    // still signal.
    void subscribe(const Observable<T>& o) {
        o.subscribe([this](const T& v) { events.push_back("v:" + text(v)); },
                    [this](const std::string& e) { events.push_back("error:" + e); },
                    [this] { events.push_back("completed"); });
    }
    static std::string text(const std::string& s) { return s; }
    static std::string text(int i) { return std::to_string(i); }
    static std::string text(const std::vector<int>& v) {
        std::string s;
        for (int i : v) s += (s.empty() ? "" : ",") + std::to_string(i);
        return "[" + s + "]";
    }
};

using Events = std::vector<std::string>;

// A source the test drives by hand after subscribing.
template <class T>
struct Manual {
    // Each subscription adds one observer, so observers[0] exists only after the first subscribe.
    std::vector<Observer<T>> observers;
    Observable<T> observable() {
        return Observable<T>::create([this](const Observer<T>& o) { observers.push_back(o); });
    }
};

}  // namespace

TEST(Observable, ObserverIgnoresEverythingAfterItsEnd) {
    struct Case {
        const char* name;
        std::function<void(const Observer<int>&)> drive;
        Events expected;
    };
    const std::vector<Case> cases = {
        {"completion after error",
         [](auto& o) {
             o.next(1);
             o.error("Connection Error");
             o.completed();
         },
         {"v:1", "error:Connection Error"}},
        {"value and second error after error",
         [](auto& o) {
             o.error("first");
             o.next(2);
             o.error("second");
         },
         {"error:first"}},
        {"value and error after completion",
         [](auto& o) {
             o.completed();
             o.next(3);
             o.error("late");
         },
         {"completed"}},
    };
    for (const auto& c : cases) {
        Trace<int> t;
        // create's function runs inside subscribe, so the whole case has played out when the next
        // line compares.
        t.subscribe(Observable<int>::create(c.drive));
        EXPECT_EQ(t.events, c.expected) << c.name;
    }
}

TEST(Observable, EachSubscriptionRunsTheSubscribeFunctionAnew) {
    int runs = 0;
    auto o = Observable<int>::create([&runs](const Observer<int>& obs) {
        ++runs;
        // The value is the run's own number: a sees 1 and b sees 2, where a shared or replayed
        // first run would give 1 to both.
        obs.next(runs);
        obs.completed();
    });
    Trace<int> a, b;
    a.subscribe(o);
    b.subscribe(o);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(a.events, (Events{"v:1", "completed"}));
    EXPECT_EQ(b.events, (Events{"v:2", "completed"}));
}

TEST(Observable, FromListEmitsInOrderThenCompletes) {
    Trace<int> t;
    t.subscribe(Observable<int>::fromList({4, 5, 6}));
    EXPECT_EQ(t.events, (Events{"v:4", "v:5", "v:6", "completed"}));
    Trace<int> empty;
    empty.subscribe(Observable<int>::fromList({}));
    EXPECT_EQ(empty.events, (Events{"completed"}));
}

TEST(Observable, MergeOfTwoFailingSourcesReportsOneError) {
    Manual<int> a, b;
    Trace<int> t;
    t.subscribe(Observable<int>::merge({a.observable(), b.observable()}));
    ASSERT_EQ(a.observers.size(), 1u);
    ASSERT_EQ(b.observers.size(), 1u);
    a.observers[0].next(1);
    // a's observer has not been ended by a itself, but this error ends the merged stream, so what
    // a and b send afterwards is dropped.
    b.observers[0].error("Connection Error");
    a.observers[0].error("Unknown error");
    a.observers[0].next(2);
    b.observers[0].completed();
    EXPECT_EQ(t.events, (Events{"v:1", "error:Connection Error"}));
}

TEST(Observable, MergeCompletesOnlyWhenEverySourceHas) {
    Manual<int> a, b;
    Trace<int> t;
    t.subscribe(Observable<int>::merge({a.observable(), b.observable()}));
    b.observers[0].next(2);
    b.observers[0].completed();
    // b has completed, yet a's value still passes; completion waits for a.
    a.observers[0].next(1);
    EXPECT_EQ(t.events, (Events{"v:2", "v:1"}));
    a.observers[0].completed();
    EXPECT_EQ(t.events, (Events{"v:2", "v:1", "completed"}));

    Trace<int> none;
    none.subscribe(Observable<int>::merge({}));
    EXPECT_EQ(none.events, (Events{"completed"}));
}

TEST(Observable, ReduceCollectsAListAtCompletion) {
    Manual<int> src;
    Trace<std::vector<int>> t;
    t.subscribe(src.observable().reduce(std::vector<int>{}, [](std::vector<int> acc, int v) {
        acc.push_back(v);
        return acc;
    }));
    src.observers[0].next(3);
    src.observers[0].next(1);
    // The two values are held in the accumulator; the list goes out as one value when the source
    // completes, in arrival order and not sorted.
    EXPECT_TRUE(t.events.empty());
    src.observers[0].next(2);
    src.observers[0].completed();
    EXPECT_EQ(t.events, (Events{"v:[3,1,2]", "completed"}));
}

TEST(Observable, ReduceOfAFailedStreamGivesOnlyTheError) {
    Trace<int> t;
    auto failing = Observable<int>::create([](const Observer<int>& o) {
        o.next(5);
        o.error("Connection Error");
        o.completed();
    });
    // The sum of 5 reached before the error is dropped, not sent ahead of it.
    t.subscribe(failing.reduce(0, [](int a, int v) { return a + v; }));
    EXPECT_EQ(t.events, (Events{"error:Connection Error"}));
}

TEST(Observable, MapKeepsOrderAndChangesType) {
    Trace<std::string> t;
    t.subscribe(Observable<int>::fromList({1, 2, 3}).map(
        [](int v) { return std::string(static_cast<std::size_t>(v), '*'); }));
    EXPECT_EQ(t.events, (Events{"v:*", "v:**", "v:***", "completed"}));
}

TEST(Observable, FlatMapForwardsInnerValuesInArrivalOrder) {
    // Inner streams answer later, out of order, like overlapping requests.
    std::vector<std::pair<int, Observer<std::string>>> pending;
    auto request = [&pending](int id) {
        return Observable<std::string>::create(
            [&pending, id](const Observer<std::string>& o) { pending.emplace_back(id, o); });
    };
    Trace<std::string> t;
    t.subscribe(Observable<int>::fromList({1, 2}).flatMap(request));
    // Both inner streams are subscribed before either has answered: flatMap does not queue the
    // second behind the first.
    ASSERT_EQ(pending.size(), 2u);
    pending[1].second.next("reply 2");
    pending[1].second.completed();
    // Neither the source, which fromList has already completed, nor the stream of reply 2 ends the
    // result while request 1 is open.
    EXPECT_EQ(t.events, (Events{"v:reply 2"}));
    pending[0].second.next("reply 1a");
    pending[0].second.next("reply 1b");
    pending[0].second.completed();
    EXPECT_EQ(t.events, (Events{"v:reply 2", "v:reply 1a", "v:reply 1b", "completed"}));
}

TEST(Observable, FlatMapSynchronousInnerStreamsKeepSourceOrder) {
    Trace<int> t;
    t.subscribe(Observable<int>::fromList({1, 2, 3}).flatMap([](int v) {
        // Each inner list finishes within its subscribe, so 1 gives 10 and 11 before 2 gives 20
        // and 21.
        return Observable<int>::fromList({v * 10, v * 10 + 1});
    }));
    EXPECT_EQ(t.events, (Events{"v:10", "v:11", "v:20", "v:21", "v:30", "v:31", "completed"}));
}

TEST(Observable, FlatMapInnerErrorEndsTheStreamOnce) {
    Trace<int> t;
    t.subscribe(Observable<int>::fromList({1, 2}).flatMap([](int v) {
        return Observable<int>::create([v](const Observer<int>& o) {
            o.next(v);
            o.error("failed " + std::to_string(v));
        });
    }));
    // The failure for 1 ends the result, so neither the value nor the error of 2 appears.
    EXPECT_EQ(t.events, (Events{"v:1", "error:failed 1"}));
}

TEST(Observable, UnsubscribeDropsLaterSignals) {
    Manual<int> src;
    std::vector<int> seen;
    bool ended = false;
    // Error and completion both set ended, so a late end of either kind would show.
    auto sub = src.observable().subscribe([&](int v) { seen.push_back(v); },
                                          [&](const std::string&) { ended = true; },
                                          [&] { ended = true; });
    src.observers[0].next(1);
    sub.unsubscribe();
    src.observers[0].next(2);
    src.observers[0].completed();
    EXPECT_EQ(seen, std::vector<int>({1}));
    EXPECT_FALSE(ended);
}

TEST(Observable, ActionMayEndItsOwnStreamWhileRunning) {
    // A next action that fails the same observer must not destroy itself mid-call.
    std::optional<Observer<int>> self;
    auto o = Observable<int>::create([&self](const Observer<int>& obs) {
        self = obs;
        obs.next(1);
        obs.next(2);
    });
    std::vector<std::string> events;
    o.subscribe(
        [&](int v) {
            events.push_back("v:" + std::to_string(v));
            // The error is delivered inside this call, before the action goes on, so the order is
            // v:1, error:stop, after; the 2 that follows finds the observer ended.
            self->error("stop");
            events.push_back("after");
        },
        [&](const std::string& e) { events.push_back("error:" + e); });
    EXPECT_EQ(events, (Events{"v:1", "error:stop", "after"}));
}
