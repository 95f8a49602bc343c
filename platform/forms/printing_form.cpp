/*
 * Lays plain text out as a document and prints it to the chosen printer, or to the PDF file named
 * in gPrintFile, which stays in force for later calls until it is set to an empty text.
 */
#include "platform/forms/printing_form.h"

#include <QFont>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include "platform/forms/text_form.h"

namespace forms {

namespace {
std::string gPrintFile;
}

void PrintToFileForTests(const std::string& pdfPath) {
    gPrintFile = pdfPath;
}

bool PrintPlainText(QWidget* parent, const QString& text, const QFont& font) {
    QPrinter printer(QPrinter::HighResolution);
    if (!gPrintFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PathToQt(gPrintFile));
    } else {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted) return false;
    }
    QTextDocument document;
    document.setDefaultFont(font);
    // Set as plain text, so characters such as < print as they are.
    document.setPlainText(text);
    document.print(&printer);
    return printer.printerState() != QPrinter::Error;
}

} // namespace forms
