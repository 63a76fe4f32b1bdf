// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "ui/twips.h"

#include <QVariant>
#include <QWidget>

#include <cmath>

namespace ui {

int px(int twips)
{
    return static_cast<int>(std::lround(twips / double(twipsPerPixel)));
}

namespace {

const char *const leftKey = "twipsLeft";
const char *const topKey = "twipsTop";
const char *const widthKey = "twipsWidth";
const char *const heightKey = "twipsHeight";

void applyGeometry(QWidget *w)
{
    w->setGeometry(px(left(w)), px(top(w)), px(width(w)), px(height(w)));
}

} // namespace

void setBounds(QWidget *w, int left, int top, int width, int height)
{
    w->setProperty(leftKey, left);
    w->setProperty(topKey, top);
    w->setProperty(widthKey, width);
    w->setProperty(heightKey, height);
    applyGeometry(w);
}

void setLeft(QWidget *w, int left)
{
    w->setProperty(leftKey, left);
    applyGeometry(w);
}

void setTop(QWidget *w, int top)
{
    w->setProperty(topKey, top);
    applyGeometry(w);
}

void setSize(QWidget *w, int width, int height)
{
    w->setProperty(widthKey, width);
    w->setProperty(heightKey, height);
    applyGeometry(w);
}

int left(const QWidget *w)
{
    return w->property(leftKey).toInt();
}
int top(const QWidget *w)
{
    return w->property(topKey).toInt();
}
int width(const QWidget *w)
{
    return w->property(widthKey).toInt();
}
int height(const QWidget *w)
{
    return w->property(heightKey).toInt();
}

} // namespace ui
