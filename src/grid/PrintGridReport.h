#pragma once
// Prints a grid window's report on a printer that the caller set up (the print dialog, or a PDF
// file in tests), at the printer's own resolution: landscape pages laid out by PrintReportPlan from
// the window's row texts, grid rows 0 (the titles) to rowCount - 1 and display columns 1 to
// colCount - 1. The rows are measured in one walk, then the sheets drawn one after the other, each
// reading its rows as it is drawn; nothing of all rows is kept. The sheets drawn are those the
// printer's print range asks for (the print dialog's): all, the page ranges (a page past the end
// is the last one), the sheet of the window's current cell, or, for the selection, the sheets of
// its current row; each keeps its number of the whole report. A progress window (GridStep)
// names the page being made, "Page 12 of 5,406" ("of about" while the rows are measured), the
// windows painted meanwhile. Its Cancel, the window's going or its rows changing stop the job:
// a job for a printer's queue is spooled first (PrintSpool) and the queue gets nothing of a
// stopped one, and a job that goes to a file leaves no file. A job for a queue is then handed to
// it under the same progress, "Sending the report to the printer office: 45%", which stays up
// until the queue has all of it; a Cancel meanwhile cancels the job at the queue. A printer or
// file that cannot be opened, or a queue that refuses the job, says so in a box. Returns the
// number of sheets drawn (those of a stopped job included).
class GridRowTexts;
class QPrinter;
class TBaseGridForm;

int PrintGridReport(TBaseGridForm& window, const GridRowTexts& rows, int colCount, int rowCount,
                    QPrinter& printer);
