/*
 * Finds entries by a linear search, and the first entry with a matching value wins; an unknown
 * value gives a null icon and empty text.
 */
#include "iconset.h"

const IconSet::Entry *IconSet::find(int value) const
{
    for (const Entry &e : m_entries)
        if (e.value == value)
            return &e;
    return nullptr;
}

QIcon IconSet::icon(int value) const
{
    const Entry *e = find(value);
    return e ? e->icon : QIcon();
}

QString IconSet::text(int value) const
{
    const Entry *e = find(value);
    return e ? e->text : QString();
}
