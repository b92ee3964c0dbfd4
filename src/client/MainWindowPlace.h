#pragma once
// Where and as the main window reopens: the place of its frame's top-left corner and the size of
// its area as the user left them (those it has when not maximised), and whether it was maximised,
// kept in the user's settings, section [MainWindow], keys Left, Top, Width, Height and Maximized.
// The window opens at it fitted into the screens (ScreenFit); when a value is missing or out of
// its sane range, at its default place and size. A plain value, Qt-free.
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

private:
    Rect place_;
    bool maximized_ = false;
    bool kept_ = false;
};
