/*
 * Changes the given layout in place and returns the same pointer, so a call can wrap a `new`
 * expression.
 */
#include "settings/page_layout.h"

#include <QBoxLayout>

QBoxLayout* tight(QBoxLayout* layout, int spacing)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}
