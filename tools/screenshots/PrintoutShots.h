#pragma once

#include <QString>

// The project worksheet, the Income report and the customer list of the generated shop,
// each printed from its report screen, with a few rows chosen, into a PDF in the folder:
// print-worksheet.pdf, print-income.pdf and print-customerlist.pdf.
void PrintoutPdfs(const QString &folder);
