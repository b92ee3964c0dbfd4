#pragma once
// A line writer of one walk: the texts of a fixed list of fields of a row, in their order, with a
// separator between two of them, written from the row's record in one pass. A view gives one for
// the fields that a walk's lines show (InterfaceView::NewRowLine) where it can write them faster
// than the columns one by one; its texts are the columns' byte for byte (RowCells::AppendFields).
// Made for one view's rows: it answers false for a row of another view. One thread.
class RowCells;

class RowLine {
public:
    RowLine() = default;
    RowLine(const RowLine&) = delete;
    RowLine& operator=(const RowLine&) = delete;
    virtual ~RowLine() = default;

    // Writes the row's line to dest, separator between two texts and, when separatorAfterLast,
    // after the last one too, when it fits in room: its length. -1 when it cannot (a line longer
    // than room, a row of another view): the caller writes the line field by field then.
    virtual int Write(const RowCells& row, char separator, bool separatorAfterLast, char* dest,
                      int room) const = 0;
};
