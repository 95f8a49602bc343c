// Printing plain text from the companion programs through the system's print dialog.
#pragma once

#include <QString>
#include <string>

class QFont;
class QWidget;

namespace forms {

// Asks for a printer and prints the text in the font; false when the user cancels or printing
// fails. While a file is set with PrintToFileForTests, no dialog is shown and the text goes to that
// PDF file instead.
bool PrintPlainText(QWidget* parent, const QString& text, const QFont& font);
void PrintToFileForTests(const std::string& pdfPath);

} // namespace forms
