#pragma once

#include "base/date.h"

class QWidget;

// A week window's look for pictures: a bar over a page, no space between, on the paper of the
// moment's palette. Both become children of `view`.
void stackOnPaper(QWidget& view, QWidget* bar, QWidget* page, Date now);
