#pragma once
// Where and as the main window reopens: the place of its frame's top-left corner and the size of
// its area as the user left them (those it has when not maximised), and whether it was maximised,
// kept in the user's settings, section [MainWindow], keys Left, Top, Width, Height and Maximized.
// A place is taken only while enough of its title strip shows on one of the screens to take the
// window by it; otherwise, and when a value is missing or out of its sane range, the window opens
// at its default place and size. A plain value, Qt-free.
#include <vector>

class BaseIniFile;

class MainWindowPlace {
public:
    struct Rect {
        int Left = 0;
        int Top = 0;
        int Width = 0;
        int Height = 0;
        bool operator==(const Rect&) const = default;
    };
    // The sizes a kept place may have; the default size is taken outside them.
    static constexpr int kMinimumWidth = 200;
    static constexpr int kMinimumHeight = 100;
    static constexpr int kMaximumExtent = 32767;
    // How much of the title strip (the frame's top kTitleStrip pixels) must show on one screen:
    // kShownWidth pixels of it, or its whole width when narrower.
    static constexpr int kTitleStrip = 24;
    static constexpr int kShownWidth = 64;

    // The place kept in the settings; Kept() false when there is none, or a value is missing or
    // out of range.
    static MainWindowPlace Read(const BaseIniFile& settings);
    void Write(BaseIniFile& settings) const;

    MainWindowPlace() = default;
    MainWindowPlace(const Rect& place, bool maximized) : place_(place), maximized_(maximized), kept_(true) {}

    bool Kept() const { return kept_; }
    const Rect& Place() const { return place_; }
    bool Maximized() const { return maximized_; }
    bool operator==(const MainWindowPlace&) const = default;
    // Whether the place shows on one of the screens' available areas, as the class says.
    bool IsOnScreen(const std::vector<Rect>& screens) const;

private:
    Rect place_;
    bool maximized_ = false;
    bool kept_ = false;
};
