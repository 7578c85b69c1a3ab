/*
 * Keeps the shown page number and signals pageChanged only when it really changes.
 */
#include "panel/pager_model.h"

void PagerModel::setPage(int page)
{
    if (page_ == page)
        return;
    page_ = page;
    Q_EMIT pageChanged(page);
}
