// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "ui/controls.h"

#include "platform/platform.h"
#include "resources/resources.h"

#include <QPainter>
#include <QStyle>

namespace ui {

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QFont &font, const QColor &textColor,
    std::optional<QColor> back, Qt::Alignment align)
{
    // Markup in the text is shown as typed, since the format is plain text; with word wrap on, a
    // text wider than the label breaks onto more lines.
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(font);
    l->setAlignment(align);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    QPalette pal = l->palette();
    // Disabled, the label keeps the look of every disabled text.
    pal.setColor(QPalette::Active, QPalette::WindowText, textColor);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, textColor);
    // Without a back colour the background is not filled, so the parent shows through the label.
    if (back) {
        pal.setColor(QPalette::Window, *back);
        l->setAutoFillBackground(true);
    }
    l->setPalette(pal);
    return l;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text, const QString &toolTip)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(toolTip);
    b->setAutoDefault(true); // a focused button takes Enter, as the player expects
    return b;
}

QLineEdit *makeTextField(QWidget *parent, const QString &name, const QString &text)
{
    auto *t = new QLineEdit(text, parent);
    t->setObjectName(name);
    return t;
}

bool counterReads(const QLineEdit *counter, qint64 n)
{
    return counter->text() == QString::number(n);
}

qint64 counterValue(const QLineEdit *counter)
{
    return counter->text().toLongLong();
}

void raiseCounter(QLineEdit *counter)
{
    // A counter reading "9" becomes "10"; one whose text is no number reads 0 and becomes "1".
    counter->setText(QString::number(counterValue(counter) + 1));
}

PictureBox::PictureBox(QWidget *parent, const QString &name, res::Name picture, const QColor &back)
    : QWidget(parent)
    , m_picture(picture)
    , m_back(back)
{
    setObjectName(name);
    // The paint below fills the whole box before drawing, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_back);
    // The device pixel ratio goes along so the resources can hand back the drawing for this
    // screen; the picture is drawn last, over the fill, and cut off at the box's edge.
    p.drawPixmap(0, 0, res::picture(m_picture.toString(), devicePixelRatioF()));
}

ImageControl::ImageControl(QWidget *parent, const QString &name, res::Name resource, ImageFit fit)
    : QWidget(parent)
    , m_resource(resource)
    , m_stretch(fit == ImageFit::Stretched)
{
    setObjectName(name);
}

QPixmap ImageControl::picture() const
{
    // On a high-density screen the picture's sharper drawing, also as the
    // source of a stretch.
    if (m_resource.isEmpty())
        return {};
    const qreal dpr = devicePixelRatioF();
    const QString name = m_resource.toString();
    // A stretched picture is made for the control's current size; otherwise the picture keeps its
    // own size.
    return m_stretch ? res::stretched(name, size(), dpr) : res::picture(name, dpr);
}

void ImageControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Nothing is filled first, so where the picture is transparent, or where there is no picture,
    // the controls behind show through.
    p.drawPixmap(0, 0, picture());
}

ImageControl *makeImage(
    QWidget *parent, const QString &name, res::Name picture, int left, int top, const QString &toolTip)
{
    auto *w = new ImageControl(parent, name, picture, ImageFit::NaturalSize);
    const QSize size = res::pictureSize(picture.toString());
    // The picture's size in pixels times twipsPerPixel gives the control's size in twips: a
    // picture 32 pixels wide makes a control 32 × twipsPerPixel twips wide.
    setBounds(w, left, top, size.width() * twipsPerPixel, size.height() * twipsPerPixel);
    w->setToolTip(toolTip);
    return w;
}

FrameBox::FrameBox(
    QWidget *parent, const QString &name, const QString &caption, const QColor &back, const QColor &captionColor)
    : QWidget(parent)
    , m_caption(caption)
    , m_back(back)
    , m_captionColor(captionColor)
{
    setObjectName(name);
    setAccessibleName(caption);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FrameBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_back);
    const QFontMetrics fm(font());
    // Half the font's height down, the top line of the border runs through the middle of the
    // caption.
    const int y = fm.height() / 2;
    // The etched border: a dark line with a light one beside it.
    const QRect box = rect().adjusted(0, y, -2, -2);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(box);
    p.setPen(Qt::white);
    p.drawRect(box.translated(1, 1));
    if (!m_caption.isEmpty()) {
        // Drawn 8 pixels from the left, 4 pixels wider than the text, and filled with the back
        // colour so the border lines do not cross the caption.
        const QRect text(8, 0, fm.horizontalAdvance(m_caption) + 4, fm.height());
        p.fillRect(text, m_back);
        if (isEnabled()) {
            p.setPen(m_captionColor);
            p.drawText(text, Qt::AlignCenter, m_caption);
        } else {
            // When disabled, the caption is drawn by the style in the palette's disabled look
            // instead of the caption colour.
            style()->drawItemText(&p, text, Qt::AlignCenter, palette(), false, m_caption, QPalette::WindowText);
        }
    }
}

LineControl::LineControl(
    QWidget *parent, const QString &name, int x1, int y1, int x2, int y2, const QColor &color, int pixelWidth)
    : QWidget(parent)
    , m_color(color)
{
    setObjectName(name);
    // The line takes no mouse input, so presses reach whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int l = qMin(x1, x2);
    const int t = qMin(y1, y2);
    // The bounding box of the two ends, at least pixelWidth pixels each way: a line from (0, 100)
    // to (1500, 100) with pixel width 1 is 1500 twips wide and 1 × twipsPerPixel twips high, so it
    // fills one pixel row.
    setBounds(
        this, l, t, qMax(qAbs(x2 - x1), pixelWidth * twipsPerPixel), qMax(qAbs(y2 - y1), pixelWidth * twipsPerPixel));
}

void LineControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
}

SoundObject::SoundObject(QWidget *parent, const QString &name, res::Name sound)
    : QWidget(parent)
    , m_sound(sound)
{
    setObjectName(name);
    // Disabled, without focus and mouse-transparent, the player cannot reach the object; only
    // play() uses it.
    setEnabled(false);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SoundObject::play()
{
    platform::current().playSound(m_sound.toString());
}

void SoundObject::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setClipRect(rect());
    const res::Name loudspeaker = "loudspeakerPicture";
    p.drawPixmap(0, 0, res::picture(loudspeaker.toString(), devicePixelRatioF()));
}

QMenu *makeMenu(QWidget *parent, const QString &name, const QString &caption)
{
    auto *m = new QMenu(caption, parent);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

QAction *makeMenuItem(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

QIcon icon(res::Name name)
{
    return res::icon(name.toString());
}

QCursor cursor(res::Name name)
{
    return res::cursor(name.toString());
}

void stack(const QList<QWidget *> &topmostFirst)
{
    // Raising from the last entry to the first leaves the first on top: for [a, b, c], c, b and a
    // are raised in turn, so a lies over b and b over c.
    for (auto it = topmostFirst.crbegin(); it != topmostFirst.crend(); ++it)
        (*it)->raise();
}

} // namespace ui
