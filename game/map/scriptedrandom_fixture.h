// A scripted random source for the map tests, on the random module's test hook: every draw of
// RandomBelow, RandomOneTo and RandomModulo is logged with its bound and value. A draw can be
// answered from a script of expected draws (each checked for its kind and bound), or by a responder
// that may answer by kind and bound; what neither answers, the game's generator draws. A call with
// bound 0 draws nothing (the value is 0) and is neither logged nor answered. (The test kit's
// ScriptedRandom checks a whole script; the generator's passes make thousands of draws, of which a
// test steers a few and counts others.)
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/random.h"

namespace maptest {

enum class DrawKind : char { Below = 'B', OneTo = 'O', Modulo = 'M' };

struct Draw {
    DrawKind kind;
    int32_t bound;
    int32_t value;
};

inline std::string Describe(DrawKind kind, int32_t bound) {
    const char* name = kind == DrawKind::Below   ? "RandomBelow"
                       : kind == DrawKind::OneTo ? "RandomOneTo"
                                                 : "RandomModulo";
    return std::string(name) + "(" + std::to_string(bound) + ")";
}

class ScriptedRandom {
  public:
    using Responder = std::function<std::optional<int32_t>(DrawKind kind, int32_t bound)>;

    ScriptedRandom() {
        if (Current() || gRandomHook) ADD_FAILURE() << "another random hook is installed";
        Current() = this;
        gRandomHook = &Hook;
    }
    ~ScriptedRandom() {
        if (!script_.empty())
            ADD_FAILURE() << script_.size() << " scripted draws were never asked for, the first "
                          << Describe(script_.front().kind, script_.front().bound);
        gRandomHook = nullptr;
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

  private:
    // The generator's own draw, with the hook out of the way.
    static int32_t Real(DrawKind kind, int32_t bound) {
        gRandomHook = nullptr;
        const int32_t v = kind == DrawKind::Below   ? RandomBelow(int16_t(bound))
                          : kind == DrawKind::OneTo ? RandomOneTo(int16_t(bound))
                                                    : RandomModulo(bound);
        gRandomHook = &Hook;
        return v;
    }

    static int32_t Hook(RandomDraw draw, int32_t bound) {
        const DrawKind kind = draw == RandomDraw::Below   ? DrawKind::Below
                              : draw == RandomDraw::OneTo ? DrawKind::OneTo
                                                          : DrawKind::Modulo;
        ScriptedRandom* s = Current();
        if (bound == 0 || !s) return 0;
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
                ADD_FAILURE() << "scripted " << value << " for " << Describe(kind, bound)
                              << " is out of range";
        } else {
            value = Real(kind, bound);
        }
        s->log_.push_back({kind, bound, value});
        return value;
    }

    static ScriptedRandom*& Current() {
        static ScriptedRandom* current = nullptr;
        return current;
    }

    std::deque<Draw> script_;
    Responder responder_;
    std::vector<Draw> log_;
};

} // namespace maptest
