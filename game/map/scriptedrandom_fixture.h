// A scripted random source for the map tests. Every draw of RandomBelow, RandomOneTo and
// RandomModulo is logged with its bound and value. A draw can be answered from a script of expected
// draws (each checked for its kind and bound), or by a responder that may answer by kind and bound;
// what neither answers, the game's generator draws. A call with bound 0 draws nothing (the value is
// 0) and is neither logged nor answered.
//
// The test programs that include this header are linked with the three draw functions wrapped
// (game/map/CMakeLists.txt): include it in exactly one source of such a program.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace maptest {

enum class DrawKind : char { Below = 'B', OneTo = 'O', Modulo = 'M' };

struct Draw {
    DrawKind kind;
    int32_t bound;
    int32_t value;
};

inline std::string Describe(DrawKind kind, int32_t bound) {
    const char* name = kind == DrawKind::Below ? "RandomBelow" : kind == DrawKind::OneTo ? "RandomOneTo" : "RandomModulo";
    return std::string(name) + "(" + std::to_string(bound) + ")";
}

class ScriptedRandom {
  public:
    using Responder = std::function<std::optional<int32_t>(DrawKind kind, int32_t bound)>;

    ScriptedRandom() { Current() = this; }
    ~ScriptedRandom() {
        if (!script_.empty())
            ADD_FAILURE() << script_.size() << " scripted draws were never asked for, the first "
                          << Describe(script_.front().kind, script_.front().bound);
        Current() = nullptr;
    }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    // The next draw must be of this kind and bound; it gives the value.
    ScriptedRandom& Then(DrawKind kind, int32_t bound, int32_t value) {
        script_.push_back({kind, bound, value});
        return *this;
    }
    ScriptedRandom& Below(int32_t bound, int32_t value) { return Then(DrawKind::Below, bound, value); }
    ScriptedRandom& OneTo(int32_t bound, int32_t value) { return Then(DrawKind::OneTo, bound, value); }
    // Answers the draws that the script does not hold; null hands them to the generator.
    void Respond(Responder responder) { responder_ = std::move(responder); }
    // Every draw answers its lowest value (every "below" test hits), or its highest (every one misses).
    void AnswerLowest() {
        Respond([](DrawKind k, int32_t) { return std::optional<int32_t>(k == DrawKind::OneTo ? 1 : 0); });
    }
    void AnswerHighest() {
        Respond([](DrawKind k, int32_t n) {
            const int32_t top = n < 0 ? -n : n;
            return std::optional<int32_t>(k == DrawKind::OneTo ? top : top - 1);
        });
    }

    const std::vector<Draw>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    size_t Pending() const { return script_.size(); }
    // Draws of this kind and bound in the log.
    int Count(DrawKind kind, int32_t bound) const {
        int n = 0;
        for (const Draw& d : log_)
            n += d.kind == kind && d.bound == bound;
        return n;
    }

    // The wrapped draw functions land here.
    static int32_t Take(DrawKind kind, int32_t bound, const std::function<int32_t()>& real) {
        ScriptedRandom* s = Current();
        if (bound == 0) return real();
        if (!s) return real();
        int32_t value = 0;
        bool answered = false;
        if (!s->script_.empty()) {
            const Draw want = s->script_.front();
            s->script_.pop_front();
            if (want.kind != kind || want.bound != bound) {
                ADD_FAILURE() << "draw " << s->log_.size() << " asked " << Describe(kind, bound)
                              << ", the script expected " << Describe(want.kind, want.bound);
                s->script_.clear();
            } else {
                value = want.value;
                answered = true;
            }
        }
        if (!answered && s->responder_) {
            if (std::optional<int32_t> v = s->responder_(kind, bound)) {
                value = *v;
                answered = true;
            }
        }
        if (answered) {
            const int32_t top = bound < 0 ? -bound : bound;
            const int32_t lo = kind == DrawKind::OneTo ? 1 : 0, hi = kind == DrawKind::OneTo ? top : top - 1;
            if (value < lo || value > hi)
                ADD_FAILURE() << "scripted " << value << " for " << Describe(kind, bound) << " is out of range";
        } else {
            value = real();
        }
        s->log_.push_back({kind, bound, value});
        return value;
    }

  private:
    static ScriptedRandom*& Current() {
        static ScriptedRandom* current = nullptr;
        return current;
    }

    std::deque<Draw> script_;
    Responder responder_;
    std::vector<Draw> log_;
};

} // namespace maptest

// The linker sends the game's calls of the three draw functions here (--wrap on their symbols).
extern "C" {
int16_t __real__Z11RandomBelows(int16_t n);
int16_t __real__Z11RandomOneTos(int16_t n);
int32_t __real__Z12RandomModuloi(int32_t n);

int16_t __wrap__Z11RandomBelows(int16_t n) {
    return int16_t(maptest::ScriptedRandom::Take(maptest::DrawKind::Below, n,
                                                 [n] { return int32_t(__real__Z11RandomBelows(n)); }));
}
int16_t __wrap__Z11RandomOneTos(int16_t n) {
    return int16_t(maptest::ScriptedRandom::Take(maptest::DrawKind::OneTo, n,
                                                 [n] { return int32_t(__real__Z11RandomOneTos(n)); }));
}
int32_t __wrap__Z12RandomModuloi(int32_t n) {
    return maptest::ScriptedRandom::Take(maptest::DrawKind::Modulo, n, [n] { return __real__Z12RandomModuloi(n); });
}
}
