#pragma once
// One row of a view as a walk over the view's rows hands it out (InterfaceView::WalkRows): the
// row's number and the texts of its fields, read from the row's record, which the walk found once
// for all the row's cells. The texts are the view's cell texts byte for byte (GetDisplayedCellText,
// GetAllCellText). Lives for one visit of the walk; one thread.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

class MInterfaceFormat;

class RowCells {
public:
    // The field that stands for the grid's row-number column: the row's number as decimal text.
    static constexpr int kRowNumber = -1;
    // A field that stands for no text at all.
    static constexpr int kNoText = -2;

    RowCells(unsigned number, const void* record, const MInterfaceFormat& format)
        : number_(number), record_(record), format_(format) {}
    RowCells(const RowCells&) = delete;
    RowCells& operator=(const RowCells&) = delete;

    // The row's number, from 1, among the rows walked (displayed or all).
    unsigned Number() const { return number_; }
    // The row's record, and the format of the view's columns that read it.
    const void* Record() const { return record_; }
    const MInterfaceFormat& Format() const { return format_; }
    // Appends the text of the field to out: the field's cell text, the number for kRowNumber,
    // nothing for a field that the record does not have.
    void Append(int field, std::string& out) const;
    // The same text, valid until the next text of a field of the same value type (or of the row
    // number) is asked for.
    std::string_view Text(int field) const;
    // Appends the texts of the fields in their order, separator between two of them and, when
    // separatorAfterLast, after the last one too: a line of the row at once.
    void AppendFields(std::span<const int> fields, char separator, bool separatorAfterLast,
                      std::string& out) const;

    // Writes the field's text (as Append gives it) to dest if it fits in room: its length, or -1.
    int Write(int field, char* dest, int room) const;

private:
    static constexpr int kLineRoom = 2048;
    static constexpr std::size_t kResolvedFields = 64;

    unsigned number_;
    const void* record_;
    const MInterfaceFormat& format_;
    mutable char numberText_[16] = {};
};
