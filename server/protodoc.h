#pragma once
// The method list of docs/wire-protocol.md, written from the signature table
// and the guard table, so the document cannot drift from the code.

#include <QString>

extern const char *const kMethodsBegin; // marker lines around the generated list
extern const char *const kMethodsEnd;

// The list as Markdown, markers included.
QString methodListMarkdown();

// `document` with the text between the markers replaced by the current list;
// empty when the markers are missing.
QString withMethodList(const QString &document);
