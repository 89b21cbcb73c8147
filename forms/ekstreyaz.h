#pragma once

#include <QString>

class QPagedPaintDevice;

namespace tavlora {

struct Ekstre;

// Draws the statement on A4 pages of a PDF writer or a printer: the account
// and the company on top, the table with the carried-over balance, running
// balance and totals, the closing balance, page numbers at the bottom.
bool EkstreCiz(const Ekstre& ekstre, QPagedPaintDevice* device);

// The statement as a PDF file. Empty on success, else the reason.
QString EkstrePdfYaz(const Ekstre& ekstre, const QString& path);

// The statement as an Excel workbook: real dates and numbers in a lira
// format, totals as sums the spreadsheet keeps up. Empty on success, else the
// library's reason.
QString EkstreXlsxYaz(const Ekstre& ekstre, const QString& path);

}  // namespace tavlora
