#pragma once
// Single-line edit. Refuses characters outside Windows-1252 as the user types or pastes them
// (Win1252Input); its change event fires on every change of the text, the program's included.
#include <QLineEdit>
#include <functional>
#include <string>

class Edit : public QLineEdit {
public:
    explicit Edit(QWidget* parent = nullptr, const char* name = nullptr);

    std::string Text() const;
    void SetText(const std::string& text);
    void SetMaxLength(int length);  // 0: no limit
    void SetPassword(bool password);
    // A path (the file system's bytes) shown as its characters (PathToQt). Path() gives the bytes
    // shown as long as the text is as shown, also those of a name that Qt's characters would not
    // give back (PathFromQt); a changed text gives the bytes of its characters.
    void SetPath(const std::string& path);
    std::string Path() const;

    std::function<void()> onChange;

private:
    std::string path_;  // the path SetPath showed, and its characters
    QString shownPath_;
};
