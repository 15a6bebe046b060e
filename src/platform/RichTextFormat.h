#pragma once

#include <QString>

class QTextDocument;

// How the _BLOB columns hold formatted text: Qt rich text (HTML). Older rows may hold
// plain text, or RTF written by another editor; those are shown as plain text (RTF with
// its control words taken out) rather than refused, and become rich text when saved.
enum class StoredTextKind { Empty, Html, Rtf, Plain };

StoredTextKind StoredTextKindOf(const QString &stored);
// The readable text of an RTF document: paragraphs as line breaks, tabs, special and
// Unicode characters; font tables, pictures and other hidden groups left out.
QString RtfToPlainText(const QString &rtf);
// The readable text of stored text of any kind, without a document (and so without a
// GUI): HTML with its markup, head and styles taken out, blocks and <br> as line
// breaks, entities decoded; RTF as above; plain text as it stands.
QString StoredTextAsPlainText(const QString &stored);
// Puts stored text into a document by its kind; the document is left unmodified.
void LoadStoredText(QTextDocument &document, const QString &stored);
// What a document stores: its HTML, or an empty text when it holds no text at all.
QString StoredTextOf(const QTextDocument &document);
