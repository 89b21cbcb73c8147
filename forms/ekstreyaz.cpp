/*
 * Renders a company account statement in two forms: on A4 pages of any paged paint device, which
 * the PDF export uses, and as an Excel workbook through libxlsxwriter. Both read the same Ekstre
 * in the same order: the carried-over balance, each movement with its debit, credit and running
 * balance, then the totals and the closing balance. Both share the headings and column order of
 * Kolonlar. The page drawing counts its pages before it draws, so each footer can say "page n of
 * m", and it breaks pages as rows run out of room. The workbook stores real dates and numbers and
 * writes the totals as formulas.
 */
#include "forms/ekstreyaz.h"

#include <xlsxwriter.h>

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <vector>

#include "forms/ekstre.h"
#include "ui/numbers.h"

namespace tavlora {

namespace {

// Labels shared by the PDF and the workbook, so both outputs name the same lines alike.
const QString kBaslik = QStringLiteral("Cari Hesap Ekstresi");
const QString kDevreden = QStringLiteral("Devreden Bakiye");
const QString kToplam = QStringLiteral("Toplam");
const QString kKapanis = QStringLiteral("Kapanış Bakiyesi");
const QString kTarihBicimi = QStringLiteral("dd.MM.yyyy");

// One table column: its heading, its width in millimetres on the page, and whether its cells hold
// amounts, which are right-aligned.
struct Kolon {
    QString baslik;
    double mm;  // width on the page
    bool sayi;
};
const std::vector<Kolon>& Kolonlar() {
    // The widths add up to 180 mm, which is the A4 width of 210 mm less the two 15 mm side margins
    // that EkstreCiz sets, so the table fills the printable width. The order matches the eight
    // texts in each row of TabloSatirlari and the workbook's columns A to H.
    static const std::vector<Kolon> k{
        {QStringLiteral("Tarih"), 18, false},     {QStringLiteral("İşlem"), 27, false},
        {QStringLiteral("Fatura No"), 20, false}, {QStringLiteral("Ödeme Türü"), 23, false},
        {QStringLiteral("Not"), 28, false},       {QStringLiteral("Borç"), 21, true},
        {QStringLiteral("Alacak"), 21, true},     {QStringLiteral("Bakiye"), 22, true},
    };
    return k;
}

QString Sayi(double value) {
    return SayiYaz(value, 2);
}
// A zero debit or credit prints as an empty cell, so each movement shows its amount only in the
// column it belongs to. The balance column uses Sayi and keeps its zeros.
QString BosIseSifirsiz(double value) {
    return value == 0 ? QString() : Sayi(value);
}

QString Donem(const Ekstre& e) {
    return e.bas.toString(kTarihBicimi) + QStringLiteral(" - ") + e.bit.toString(kTarihBicimi);
}

// The lines of the table as texts, the carried-over balance first.
std::vector<QStringList> TabloSatirlari(const Ekstre& e) {
    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(e.satirlar.size()) + 1);
    // The carried-over line is dated with the range's start and fills only the balance column. Its
    // empty entries keep every row at eight texts, one per column.
    rows.push_back({e.bas.toString(kTarihBicimi), kDevreden, {}, {}, {}, {}, {}, Sayi(e.devreden)});
    for (const EkstreSatiri& s : e.satirlar)
        rows.push_back({s.tarih.toString(kTarihBicimi), s.durum, s.faturaNo, s.odemeTuru,
                        s.aciklama, BosIseSifirsiz(s.borc), BosIseSifirsiz(s.alacak),
                        Sayi(s.bakiye)});
    return rows;
}

// A positive closing balance is marked Borçlu and a negative one Alacaklı. Zero gets no mark.
QString KapanisYazisi(const Ekstre& e) {
    QString text = kKapanis + QStringLiteral(" : ") + TutarYaz(e.kapanis);
    if (e.kapanis > 0) text += QStringLiteral(" (Borçlu)");
    if (e.kapanis < 0) text += QStringLiteral(" (Alacaklı)");
    return text;
}

}  // namespace

bool EkstreCiz(const Ekstre& e, QPagedPaintDevice* device) {
    // Page size, orientation and margins are set before the painter opens, so the device's width
    // and height read below already describe the page the painter draws on.
    device->setPageSize(QPageSize(QPageSize::A4));
    device->setPageOrientation(QPageLayout::Portrait);
    device->setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
    QPainter p(device);
    // When the painter cannot start, the function returns false, and EkstrePdfYaz turns that into
    // its error text.
    if (!p.isActive()) return false;
    // Device pixels per millimetre. At the 300 dpi that EkstrePdfYaz sets, this is 300 / 25.4 ≈
    // 11.8.
    const double mm = device->logicalDpiX() / 25.4;
    const QRectF page(0, 0, device->width(), device->height());

    QFont normal(QStringLiteral("DejaVu Sans"));
    normal.setPointSizeF(7.5);
    QFont bold = normal;
    bold.setBold(true);
    QFont title = bold;
    title.setPointSizeF(14);
    // Every table row, heading line and footer is 1.5 times the normal font's height. pad keeps
    // each cell's text 1.2 mm inside its edges.
    const double line = QFontMetricsF(normal, device).height() * 1.5;
    const double pad = 1.2 * mm;

    const std::vector<QStringList> rows = TabloSatirlari(e);
    // Rows on the first page leave room for the heading; every page keeps a
    // line for its number; the last page needs the totals and closing lines.
    const double headingHeight = QFontMetricsF(title, device).height() * 1.6 + line * 7;
    // Rows that fit above the two lines kept at the bottom, less one for the repeated table
    // header. For example, a 3000-pixel page with 60-pixel lines holds (3000 − 120) / 60 − 1 = 47
    // rows. The floor of one keeps the count positive on tiny pages.
    const int perPage = std::max(1, static_cast<int>((page.height() - line * 2) / line) - 1);
    const int firstPage =
        std::max(1, static_cast<int>((page.height() - headingHeight - line * 2) / line) - 1);
    int pages = 1;
    {
        // Each later page takes perPage of what is left. With 60 rows, firstPage 40 and perPage
        // 47, left starts at 60 + 3 − 40 = 23, one more page is added, and pages ends at 2. The
        // count is used only for the footers' total.
        int left = static_cast<int>(rows.size()) + 3 - firstPage;  // + totals, gap, closing
        while (left > 0) {
            ++pages;
            left -= perPage;
        }
    }

    // Draws a grey band with bold headings aligned like their cells, leaves the normal font set,
    // and returns the y just below the band.
    auto tableHeader = [&](double y) {
        p.setFont(bold);
        double x = 0;
        p.fillRect(QRectF(0, y, page.width(), line), QColor(225, 225, 225));
        for (const Kolon& k : Kolonlar()) {
            const QRectF cell(x + pad, y, k.mm * mm - 2 * pad, line);
            p.drawText(cell, (k.sayi ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                       k.baslik);
            x += k.mm * mm;
        }
        p.setFont(normal);
        return y + line;
    };
    // Text wider than its cell is cut with an ellipsis, measured in the painter's current font, so
    // the bold totals row is measured in bold. Missing entries draw as empty. A light grey rule
    // goes under each row, and the pen goes back to black.
    auto tableRow = [&](double y, const QStringList& texts) {
        double x = 0;
        for (size_t i = 0; i < Kolonlar().size(); ++i) {
            const Kolon& k = Kolonlar()[i];
            const QRectF cell(x + pad, y, k.mm * mm - 2 * pad, line);
            const QString text =
                QFontMetricsF(p.font(), device)
                    .elidedText(texts.value(static_cast<int>(i)), Qt::ElideRight, cell.width());
            p.drawText(cell, (k.sayi ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
            x += k.mm * mm;
        }
        p.setPen(QColor(200, 200, 200));
        p.drawLine(QPointF(0, y + line), QPointF(page.width(), y + line));
        p.setPen(Qt::black);
        return y + line;
    };
    auto footer = [&](int number) {
        p.setFont(normal);
        p.drawText(QRectF(0, page.height() - line, page.width(), line),
                   Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Sayfa %1 / %2").arg(number).arg(pages));
    };

    // Heading: who sends the statement, to whom, for which period.
    double y = 0;
    p.setFont(title);
    const double titleHeight = QFontMetricsF(title, device).height() * 1.6;
    p.drawText(QRectF(0, y, page.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter, kBaslik);
    y += titleHeight;
    p.setFont(bold);
    p.drawText(QRectF(0, y, page.width(), line), Qt::AlignLeft | Qt::AlignVCenter, e.hesapAdi);
    y += line;
    p.setFont(normal);
    p.drawText(QRectF(0, y, page.width(), line), Qt::AlignLeft | Qt::AlignVCenter, e.hesapAdres);
    y += line;
    const QStringList info{
        QStringLiteral("Firma : ") + e.firmaAdi,
        QStringLiteral("Yetkili : ") + e.yetkili,
        QStringLiteral("Telefon : ") + e.telefon + QStringLiteral("    E-Mail : ") + e.mail,
        QStringLiteral("Dönem : ") + Donem(e),
    };
    for (const QString& text : info) {
        p.drawText(QRectF(0, y, page.width(), line), Qt::AlignLeft | Qt::AlignVCenter, text);
        y += line;
    }
    y += line;
    y = tableHeader(y);

    int number = 1;
    const double bottom = page.height() - line * 2;
    // Starts a new page when the next line would cross bottom, which keeps two lines free for the
    // footer. It numbers the page being left and repeats the table header at the top of the new
    // page.
    auto room = [&] {
        if (y + line <= bottom) return;
        footer(number++);
        device->newPage();
        y = tableHeader(0);
    };
    for (const QStringList& r : rows) {
        room();
        y = tableRow(y, r);
    }
    // The totals row, the gap and the closing line each check for room, so the closing balance can
    // land on a new page under a repeated header.
    room();
    p.setFont(bold);
    // The totals row is drawn bold. Its balance column stays empty.
    y = tableRow(y, {kToplam, {}, {}, {}, {}, Sayi(e.toplamBorc), Sayi(e.toplamAlacak), {}});
    room();
    y += line;
    room();
    p.drawText(QRectF(0, y, page.width(), line), Qt::AlignRight | Qt::AlignVCenter,
               KapanisYazisi(e));
    // room() draws footers only on the pages it leaves, so the last page's footer is drawn here.
    footer(number);
    // end() finishes the document, and its result becomes this function's result.
    return p.end();
}

QString EkstrePdfYaz(const Ekstre& e, const QString& path) {
    QPdfWriter writer(path);
    // 300 dpi sets the pixel scale that EkstreCiz measures with. The title and creator go into the
    // PDF's document information.
    writer.setResolution(300);
    writer.setTitle(kBaslik + QStringLiteral(" - ") + e.firmaAdi);
    writer.setCreator(QStringLiteral("Tavlora"));
    // An empty string means success.
    return EkstreCiz(e, &writer) ? QString() : QStringLiteral("Dosya yazılamadı.");
}

QString EkstreXlsxYaz(const Ekstre& e, const QString& path) {
    // workbook_new only prepares the workbook in memory; the file itself is written by
    // workbook_close. A null result stops here with the creation error.
    lxw_workbook* wb = workbook_new(path.toUtf8().constData());
    if (!wb) return QStringLiteral("Dosya oluşturulamadı.");
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Ekstre");
    lxw_format* money = workbook_add_format(wb);
    // Thousands separator, two decimals, then a space and the lira sign, with a leading minus for
    // negatives. The bold variant repeats the format because each lxw_format is a complete cell
    // style of its own.
    format_set_num_format(money, "#,##0.00\\ \"\u20BA\";-#,##0.00\\ \"\u20BA\"");
    lxw_format* moneyBold = workbook_add_format(wb);
    format_set_num_format(moneyBold, "#,##0.00\\ \"\u20BA\";-#,##0.00\\ \"\u20BA\"");
    format_set_bold(moneyBold);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd.mm.yyyy");
    format_set_align(date, LXW_ALIGN_LEFT);
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* head = workbook_add_format(wb);
    format_set_bold(head);
    format_set_bg_color(head, 0xE1E1E1);
    format_set_bottom(head, LXW_BORDER_THIN);
    lxw_format* titleFormat = workbook_add_format(wb);
    format_set_bold(titleFormat);
    format_set_font_size(titleFormat, 14);

    // The helpers take 0-based rows and columns, as libxlsxwriter does, and pass strings as UTF-8.
    auto text = [&](int row, int col, const QString& s, lxw_format* f = nullptr) {
        worksheet_write_string(ws, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                               s.toUtf8().constData(), f);
    };
    auto dateCell = [&](int row, int col, const QDate& d) {
        // An invalid date leaves the cell empty instead of writing a bogus date.
        if (!d.isValid()) return;
        lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
        worksheet_write_datetime(ws, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), &dt,
                                 date);
    };
    auto number = [&](int row, int col, double v, lxw_format* f) {
        worksheet_write_number(ws, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), v, f);
    };
    // The cached value is stored with the formula, so viewers that show stored results without
    // recalculating still see the amount.
    auto formula = [&](int row, int col, const QString& f, double cached, lxw_format* fmt) {
        worksheet_write_formula_num(ws, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                    f.toUtf8().constData(), fmt, cached);
    };

    // Column widths in the spreadsheet's character units, one for each column from A to H.
    const double widths[] = {12, 17, 14, 14, 32, 15, 15, 16};
    for (int c = 0; c < 8; ++c) worksheet_set_column(ws, c, c, widths[c], nullptr);

    text(0, 0, kBaslik, titleFormat);
    text(1, 0, e.hesapAdi, bold);
    text(2, 0, e.hesapAdres);
    text(3, 0, QStringLiteral("Firma"), bold);
    text(3, 1, e.firmaAdi);
    text(4, 0, QStringLiteral("Yetkili"), bold);
    text(4, 1, e.yetkili);
    text(5, 0, QStringLiteral("Telefon"), bold);
    text(5, 1, e.telefon);
    text(6, 0, QStringLiteral("E-Mail"), bold);
    text(6, 1, e.mail);
    text(7, 0, QStringLiteral("Dönem"), bold);
    text(7, 1, Donem(e));

    // Sheet row 9 is the tenth row, leaving row 8 blank under the period. The carried-over balance
    // goes on row 10, which formulas call H11.
    const int headRow = 9;
    for (size_t c = 0; c < Kolonlar().size(); ++c)
        text(headRow, static_cast<int>(c), Kolonlar()[c].baslik, head);
    int row = headRow + 1;
    dateCell(row, 0, e.bas);
    text(row, 1, kDevreden);
    number(row, 7, e.devreden, money);
    const int first = row + 1;
    for (const EkstreSatiri& s : e.satirlar) {
        ++row;
        dateCell(row, 0, s.tarih);
        text(row, 1, s.durum);
        text(row, 2, s.faturaNo);
        text(row, 3, s.odemeTuru);
        text(row, 4, s.aciklama);
        // Zero amounts are left out, as in the PDF. SUM skips the empty cells.
        if (s.borc != 0) number(row, 5, s.borc, money);
        if (s.alacak != 0) number(row, 6, s.alacak, money);
        number(row, 7, s.bakiye, money);
    }
    const int last = row;
    row += 1;
    // Rows are 1-based in formulas.
    auto sum = [&](const char* column) {
        // Example: three movements on rows 11–13 give =SUM(F12:F14). With no movements, last (10)
        // is below first (11), and the total is the constant 0.
        return last >= first ? QStringLiteral("=SUM(%1%2:%1%3)")
                                   .arg(QLatin1String(column))
                                   .arg(first + 1)
                                   .arg(last + 1)
                             : QStringLiteral("=0");
    };
    text(row, 1, kToplam, bold);
    formula(row, 5, sum("F"), e.toplamBorc, moneyBold);
    formula(row, 6, sum("G"), e.toplamAlacak, moneyBold);
    const int totals = row;
    // One blank row follows the totals. With three movements the totals sit on row 14 (Excel row
    // 15) and the closing balance on row 16.
    row += 2;
    text(row, 1, kKapanis, bold);
    // The closing balance is the carried-over balance plus total debit minus total credit; with
    // three movements this is =H11+F15-G15. Amounts edited in the sheet therefore carry into the
    // closing balance, and e.kapanis is the cached result.
    formula(row, 7, QStringLiteral("=H%1+F%2-G%2").arg(headRow + 2).arg(totals + 1), e.kapanis,
            moneyBold);

    // Closing writes the file and frees the workbook with its formats. A failure comes back as the
    // library's message text.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) return QString::fromUtf8(lxw_strerror(err));
    return {};
}

}  // namespace tavlora
