// A scripted random source for rule tests: every draw of RandomBelow, RandomOneTo and RandomModulo
// is checked against the next entry of a script (the kind of draw and its bound) and answered with
// the entry's value, so a test proves that a rule asks for its draws in the written order with the
// written bounds and can steer each branch. Only one may be active at a time.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "game/shell/random.h"

namespace testkit {

struct ScriptedDraw {
    RandomDraw kind;
    int32_t bound;
    int32_t value;
};

inline ScriptedDraw Below(int32_t bound, int32_t value) {
    return {RandomDraw::Below, bound, value};
}
inline ScriptedDraw OneTo(int32_t bound, int32_t value) {
    return {RandomDraw::OneTo, bound, value};
}
inline ScriptedDraw Modulo(int32_t bound, int32_t value) {
    return {RandomDraw::Modulo, bound, value};
}

class ScriptedRandom {
  public:
    explicit ScriptedRandom(std::vector<ScriptedDraw> script) : script_(std::move(script)) {
        if (active_ != nullptr || gRandomHook != nullptr) errors_ << "another random hook is installed\n";
        active_ = this;
        gRandomHook = &Answer;
    }
    ~ScriptedRandom() {
        if (active_ == this) {
            gRandomHook = nullptr;
            active_ = nullptr;
        }
    }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    // Empty when every draw matched the script and the whole script was used; otherwise what went
    // wrong, draw by draw.
    std::string Errors() const {
        std::ostringstream out;
        out << errors_.str();
        for (size_t i = next_; i < script_.size(); ++i)
            out << "draw " << i << ": " << Describe(script_[i].kind, script_[i].bound)
                << " was never asked for\n";
        return out.str();
    }
    size_t DrawsMade() const { return next_ + extra_; }

  private:
    static const char* Name(RandomDraw kind) {
        switch (kind) {
        case RandomDraw::Below:
            return "RandomBelow";
        case RandomDraw::OneTo:
            return "RandomOneTo";
        case RandomDraw::Modulo:
            return "RandomModulo";
        }
        return "?";
    }
    static std::string Describe(RandomDraw kind, int32_t bound) {
        return std::string(Name(kind)) + "(" + std::to_string(bound) + ")";
    }

    static int32_t Answer(RandomDraw kind, int32_t bound) {
        ScriptedRandom& s = *active_;
        if (s.next_ >= s.script_.size()) {
            s.errors_ << "extra draw " << s.next_ + s.extra_ << ": " << Describe(kind, bound) << "\n";
            ++s.extra_;
            return 0;
        }
        const size_t i = s.next_++;
        const ScriptedDraw& want = s.script_[i];
        if (want.kind != kind || want.bound != bound)
            s.errors_ << "draw " << i << ": asked " << Describe(kind, bound) << ", script has "
                      << Describe(want.kind, want.bound) << "\n";
        const int32_t magnitude = bound < 0 ? -bound : bound;
        const bool inRange = kind == RandomDraw::OneTo
                                 ? (bound == 0 ? want.value == 0 : want.value >= 1 && want.value <= magnitude)
                                 : (bound == 0 ? want.value == 0 : want.value >= 0 && want.value < magnitude);
        if (!inRange)
            s.errors_ << "draw " << i << ": scripted value " << want.value << " cannot come from "
                      << Describe(kind, bound) << "\n";
        return want.value;
    }

    static inline ScriptedRandom* active_ = nullptr;
    std::vector<ScriptedDraw> script_;
    size_t next_ = 0;
    size_t extra_ = 0;
    std::ostringstream errors_;
};

} // namespace testkit
