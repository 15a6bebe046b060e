#pragma once

#include <QString>

class ReportEngine;

// The four routines every document shares, for the document CurrentReportCode names.

// Letter paper; the business record read and BusinessAddressLines built for the codes
// that use them; the margins of the code.
void DocumentBeforePrint(ReportEngine &report);
// The business block at the top of a page as the business's printout option asks
// ("Use this information", "Graphics file header" or "Your own letterhead"), then the
// page title in maroon.
void DocumentPrintHeader(ReportEngine &report, const QString &pageTitle);
// " Page N of M" at the left of the footer line, "Date " and today at the right.
void DocumentFooter(ReportEngine &report);
// Closes the business record DocumentBeforePrint opened.
void DocumentAfterPrint(ReportEngine &report);

inline const QString BusinessGraphicWarning
    = QStringLiteral("Load a valid Graphics file name in the \"Control|Business\" screen");
