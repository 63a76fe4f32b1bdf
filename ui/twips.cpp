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

// A place or size kept on the control. Asking it of a control that was never
// placed (setBounds) is a fault in the program, not a 0.
int placed(const QWidget *w, const char *key)
{
    const QVariant value = w->property(key);
    if (!value.isValid())
        qFatal("ui: %s of the control \"%s\", which was never placed", key, qUtf8Printable(w->objectName()));
    return value.toInt();
}

void applyGeometry(QWidget *w)
{
    w->setGeometry(px(twipsLeft(w)), px(twipsTop(w)), px(twipsWidth(w)), px(twipsHeight(w)));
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

bool isPlaced(const QWidget *w)
{
    return w->property(leftKey).isValid();
}

int twipsLeft(const QWidget *w)
{
    return placed(w, leftKey);
}

int twipsTop(const QWidget *w)
{
    return placed(w, topKey);
}

int twipsWidth(const QWidget *w)
{
    return placed(w, widthKey);
}

int twipsHeight(const QWidget *w)
{
    return placed(w, heightKey);
}

} // namespace ui
