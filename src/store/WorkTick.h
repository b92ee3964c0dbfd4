#pragma once
// The tick of long work over a view's rows that cannot stop halfway (a sort, the filters applied,
// a column's values collected, a new window's fill, an import's lines read and rows checked and
// sent). Such work calls Row() once a row, and every
// kRows-th call ticks the function that whoever started the work installed meanwhile (Scope): it
// shows the work's progress and keeps the windows painted, and must change no view. Without one a
// tick costs a test. GUI thread only.
#include <cstdint>
#include <functional>
#include <utility>

class WorkTick {
public:
    static constexpr uint32_t kRows = 4096;

    static void Row() {
        if (++rows_ % kRows == 0 && current_) (*current_)();
    }
    static void Tick() {
        if (current_) (*current_)();
    }

    // Installs a tick for its lifetime; the one before it comes back after it.
    class Scope {
    public:
        explicit Scope(std::function<void()> tick) : tick_(std::move(tick)), previous_(current_) {
            current_ = &tick_;
        }
        ~Scope() { current_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::function<void()> tick_;
        const std::function<void()>* previous_;
    };

private:
    static inline uint32_t rows_ = 0;
    static inline const std::function<void()>* current_ = nullptr;
};
