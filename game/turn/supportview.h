// Screen steps the off-map support pass and the air runs share, and the guard that gives a switched
// setting back on every way out of a run.
#pragma once

#include <cstdint>

// The battle screen drawn afresh: the base layout's background frame, or black at other sizes.
void ClearSupportScreen();
// Black over the whole screen at every size.
void FillSupportScreenBlack();
// The message bar cleared for an announcement in the ink (text without background).
void SupportBarOpen(uint8_t ink);

// Sets a variable for the life of the scope and gives it its old value back on every way out.
template <class T> class KeepSetting {
  public:
    explicit KeepSetting(T& variable) : variable_(variable), saved_(variable) {}
    KeepSetting(T& variable, T during) : variable_(variable), saved_(variable) { variable_ = during; }
    ~KeepSetting() { variable_ = saved_; }
    KeepSetting(const KeepSetting&) = delete;
    KeepSetting& operator=(const KeepSetting&) = delete;
    T saved() const { return saved_; }

  private:
    T& variable_;
    T saved_;
};
