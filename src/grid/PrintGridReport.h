#pragma once
// Prints a grid window's PrintTable as its report on a printer that the caller set up (the print
// dialog, or a PDF file in tests), at the printer's own resolution: landscape pages, laid out by
// PrintReportPlan and drawn one sheet after the other, the first as soon as the plan is made. The
// page number is the plan's own count. A progress window ("3 of 120 sheets", ProgressBarManager)
// shows while the sheets are printed, the windows painted meanwhile; its Cancel ends the job after
// the sheet in hand, and so does the window's going. Returns the number of sheets printed.
class QPrinter;
class TBaseGridForm;

int PrintGridReport(TBaseGridForm& window, QPrinter& printer);
