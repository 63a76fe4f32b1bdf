// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "shell/controls.h"

#include "platform/platform.h"
#include "resources/resources.h"
#include "shell/windows.h"

#include <QApplication>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScreen>

#include <cmath>

namespace ui {

int px(int twips)
{
    return static_cast<int>(std::lround(twips / double(twipsPerPixel)));
}

namespace {

// Each of these keys holds one edge or extent in twips, stored as a dynamic Qt property on the
// widget. A widget never given one reads 0 for it, because toInt of an unset property gives 0.
const char *const leftKey = "twipsLeft";
const char *const topKey = "twipsTop";
const char *const widthKey = "twipsWidth";
const char *const heightKey = "twipsHeight";

// Every value is rounded on its own, so the pixel width is px(width) and not px(left + width) -
// px(left). A control therefore keeps its pixel size wherever it is moved.
void applyGeometry(QWidget *w)
{
    w->setGeometry(px(left(w)), px(top(w)), px(width(w)), px(height(w)));
}

} // namespace

// All four values are stored before the single setGeometry call, so the widget moves and resizes
// only once.
void setBounds(QWidget *w, int left, int top, int width, int height)
{
    w->setProperty(leftKey, left);
    w->setProperty(topKey, top);
    w->setProperty(widthKey, width);
    w->setProperty(heightKey, height);
    applyGeometry(w);
}

// Keeps the stored top, width and height. On a widget with no stored size, those are 0, so the
// widget gets a size of 0 by 0.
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

// These return the twips last stored by the setters, not the widget's pixel geometry. A geometry
// that Qt or other code sets directly is not reflected here.
int left(const QWidget *w) { return w->property(leftKey).toInt(); }
int top(const QWidget *w) { return w->property(topKey).toInt(); }
int width(const QWidget *w) { return w->property(widthKey).toInt(); }
int height(const QWidget *w) { return w->property(heightKey).toInt(); }

QFont arial(double points, bool bold, bool italic)
{
    QFont f(QStringLiteral("Arial"));
    // Points times 4/3 gives pixels at 96 DPI. For example, 8.25 pt becomes 11 px, 15.75 pt
    // becomes 21 px and 20.25 pt becomes 27 px.
    f.setPixelSize(static_cast<int>(std::lround(points * 4.0 / 3.0)));
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont defaultFont()
{
    return arial(8.25);
}

void applyLook()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The style draws its bevels and frames anew at each paint: Qt's pixmap
    // cache, where it would keep them, runs a flush timer that wakes an idle
    // window every half minute for as long as it holds anything.
    QPixmapCache::setCacheLimit(0);
    // QPalette built from one button colour derives the other roles from buttonFace. The lines
    // after it override only the text and tool-tip roles.
    QPalette pal(sys::buttonFace);
    pal.setColor(QPalette::ButtonText, sys::buttonText);
    pal.setColor(QPalette::WindowText, sys::buttonText);
    pal.setColor(QPalette::ToolTipBase, sys::toolTipBack);
    pal.setColor(QPalette::ToolTipText, sys::buttonText);
    QApplication::setPalette(pal);
    QApplication::setFont(defaultFont());
}

namespace {

// Each onClick call creates one of these. It is parented to the widget, so it is deleted together
// with the widget.
class ClickFilter : public QObject
{
public:
    ClickFilter(QWidget *w, std::function<void()> fn)
        : QObject(w)
        , m_fn(std::move(fn))
    {
        w->installEventFilter(this);
    }

    void click() { m_fn(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = static_cast<QWidget *>(watched);
        // A left press is consumed, so the widget itself never sees it. Any other button passes
        // through and also clears a pending left press.
        if (event->type() == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(event);
            m_pressed = me->button() == Qt::LeftButton;
            return m_pressed;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(event);
            // A click needs a left press on this widget followed by a left release inside its
            // rectangle. Pressing, dragging out and releasing there cancels the click, and that
            // release is passed on to the widget.
            const bool click = m_pressed && me->button() == Qt::LeftButton
                               && w->rect().contains(me->position().toPoint());
            m_pressed = false;
            if (click)
                m_fn();
            return click;
        }
        return false;
    }

private:
    std::function<void()> m_fn;
    bool m_pressed = false;
};

// Returns the first ClickFilter child found. Its presence is what marks a widget as clickable,
// both for the accessibility factory and for doAction.
ClickFilter *clickFilterOf(QObject *object)
{
    for (QObject *child : object->children()) {
        if (auto *filter = dynamic_cast<ClickFilter *>(child))
            return filter;
    }
    return nullptr;
}

// A picture or label the player clicks is a button to a screen reader, and
// the reader's "press" clicks it.
class ClickableAccessible : public QAccessibleWidget
{
public:
    explicit ClickableAccessible(QWidget *w)
        : QAccessibleWidget(w, QAccessible::Button)
    {
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        // A disabled or hidden control does nothing, just as the mouse cannot click it. Any action
        // other than press is ignored.
        if (action != pressAction() || !widget()->isVisible() || !widget()->isEnabled())
            return;
        if (ClickFilter *filter = clickFilterOf(widget()))
            filter->click();
    }
};

QAccessibleInterface *clickableFactory(const QString &, QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    // Returns nullptr for widgets without a ClickFilter, so Qt gives them their usual accessible
    // interface. The key argument is not used.
    return w && clickFilterOf(w) ? new ClickableAccessible(w) : nullptr;
}

} // namespace

void onClick(QWidget *w, std::function<void()> fn)
{
    // The static is initialised once, so the factory is installed on the first onClick call and
    // never again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(clickableFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    new ClickFilter(w, std::move(fn));
    // A screen reader may have asked for the control while it was being
    // built; drop what it got then, so that it asks again and gets a button.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    // An interface that is already a button is kept; only one of another role is dropped.
    if (iface && iface->role() != QAccessible::Button)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, const QFont &font,
              const QColor &textColor, std::optional<QColor> back, Qt::Alignment align, bool wrap)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(font);
    l->setAlignment(align);
    l->setWordWrap(wrap);
    // Plain text, so markup characters in the text are shown as they are.
    l->setTextFormat(Qt::PlainText);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, textColor);
    // Without a back colour the label does not fill its background, so whatever lies behind it
    // shows through.
    if (back) {
        pal.setColor(QPalette::Window, *back);
        l->setAutoFillBackground(true);
    }
    l->setPalette(pal);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, const QString &toolTip)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(toolTip);
    b->setAutoDefault(true); // a focused button takes Enter, as the player expects
    return b;
}

QLineEdit *textField(QWidget *parent, const QString &name, const QString &text)
{
    auto *t = new QLineEdit(text, parent);
    t->setObjectName(name);
    return t;
}

void raiseCounter(QLineEdit *counter)
{
    // toLongLong gives 0 for text that is not a number, so an empty or non-numeric counter becomes
    // "1", while "41" becomes "42".
    counter->setText(QString::number(counter->text().toLongLong() + 1));
}

PictureBox::PictureBox(QWidget *parent, const QString &name, const QPixmap &picture, const QColor &back)
    : QWidget(parent)
    , m_picture(picture)
    , m_back(back)
{
    setObjectName(name);
    // paintEvent fills the whole rectangle first, so Qt does not need to erase the background
    // before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_back);
    p.drawPixmap(0, 0, res::atRatio(m_picture, devicePixelRatioF()));
}

ImageControl::ImageControl(QWidget *parent, const QString &name, const QString &resource, bool stretch)
    : QWidget(parent)
    , m_resource(resource)
    , m_stretch(stretch)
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
    // Called at every paint. Per the resources header, res keeps one copy per ratio and per box,
    // so repeated paints reuse the shared copy.
    return m_stretch ? res::stretched(m_resource, size(), dpr) : res::picture(m_resource, dpr);
}

void ImageControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, picture());
}

ImageControl *image(QWidget *parent, const QString &name, const QString &picture, int left, int top,
                    const QString &toolTip)
{
    auto *w = new ImageControl(parent, name, picture, false);
    const QSize size = res::pictureSize(picture);
    // Bounds are the picture's pixel size times 15, so px returns that exact size: 32 pixels gives
    // 480 twips, which gives 32 pixels again.
    setBounds(w, left, top, size.width() * twipsPerPixel, size.height() * twipsPerPixel);
    w->setToolTip(toolTip);
    return w;
}

FrameBox::FrameBox(QWidget *parent, const QString &name, const QString &caption, const QColor &back,
                   const QColor &captionColor)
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
    // The border starts half a text line down, so its top line runs through the middle of the
    // caption.
    const int y = fm.height() / 2;
    // The etched border: a dark line with a light one beside it.
    const QRect box = rect().adjusted(0, y, -2, -2);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(box);
    p.setPen(Qt::white);
    p.drawRect(box.translated(1, 1));
    if (!m_caption.isEmpty()) {
        // The caption box starts 8 pixels in and is 4 pixels wider than the text. Filling it with
        // the back colour cuts the border line behind the caption, and centring leaves 2 pixels
        // free on each side.
        const QRect text(8, 0, fm.horizontalAdvance(m_caption) + 4, fm.height());
        p.fillRect(text, m_back);
        p.setPen(m_captionColor);
        p.drawText(text, Qt::AlignCenter, m_caption);
    }
}

LineControl::LineControl(QWidget *parent, const QString &name, int x1, int y1, int x2, int y2,
                         const QColor &color, int pixelWidth)
    : QWidget(parent)
    , m_color(color)
    , m_pixelWidth(pixelWidth)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The box spans the two ends, and each side is at least pixelWidth pixels wide. For example,
    // (0, 300) to (1500, 300) at width 1 gives 1500 by 15 twips, which is 100 by 1 pixels.
    const int l = qMin(x1, x2);
    const int t = qMin(y1, y2);
    setBounds(this, l, t, qMax(qAbs(x2 - x1), pixelWidth * twipsPerPixel),
              qMax(qAbs(y2 - y1), pixelWidth * twipsPerPixel));
}

void LineControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Fills the entire box. For a horizontal or vertical line, that box is the line itself.
    p.fillRect(rect(), m_color);
}

SoundObject::SoundObject(QWidget *parent, const QString &name, const QString &sound)
    : QWidget(parent)
    , m_sound(sound)
{
    setObjectName(name);
    // Disabled, without focus and transparent to the mouse, the sound object never takes any
    // input.
    setEnabled(false);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SoundObject::play()
{
    platform().playSound(m_sound);
}

void SoundObject::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setClipRect(rect());
    p.drawPixmap(0, 0, res::picture(QStringLiteral("loudspeakerPicture"), devicePixelRatioF()));
}

namespace {

Qt::WindowFlags flagsFor(FrameKind kind, bool inTaskbar)
{
    switch (kind) {
    case FrameKind::Sizable:
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
               | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    case FrameKind::SizableDialog:
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
               | Qt::WindowCloseButtonHint;
    case FrameKind::FixedDialog:
        // A FixedDialog that stays out of the taskbar becomes a Tool window. CustomizeWindowHint
        // limits the frame to the hints listed, which is why no kind shows a maximise box.
        return (inTaskbar ? Qt::Dialog : Qt::Tool) | Qt::CustomizeWindowHint | Qt::WindowTitleHint
               | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    case FrameKind::FixedDialogNoTitle:
    case FrameKind::None:
        // Both kinds are frameless. For FixedDialogNoTitle, the border is painted by paintEvent
        // instead.
        return Qt::SplashScreen | Qt::FramelessWindowHint;
    }
    // Reached only for a value outside the enum's listed kinds.
    return Qt::Window;
}

// The width of the border we draw ourselves around a dialog without title bar.
constexpr int dialogBorder = 3;

} // namespace

FormWindow::FormWindow(const QString &name, const QString &caption, FrameKind kind, bool inTaskbar,
                       int clientWidth, int clientHeight, const QColor &back)
    : QMainWindow(nullptr, flagsFor(kind, inTaskbar))
    , m_client(new QWidget(this))
    , m_kind(kind)
    , m_clientTwips(clientWidth, clientHeight)
{
    setObjectName(name);
    setWindowTitle(caption);
    setFont(defaultFont());
    m_client->setObjectName(name + QStringLiteral("Client"));
    QPalette pal = m_client->palette();
    pal.setColor(QPalette::Window, back);
    m_client->setPalette(pal);
    m_client->setAutoFillBackground(true);
    setCentralWidget(m_client);
    // The margins keep the client area off the 3-pixel band that paintEvent draws the border into.
    if (kind == FrameKind::FixedDialogNoTitle)
        setContentsMargins(dialogBorder, dialogBorder, dialogBorder, dialogBorder);
}

void FormWindow::showWindow()
{
    // Size and position are worked out only at the first showing. Later showings keep wherever the
    // player moved or resized the window.
    if (!m_shown) {
        m_shown = true;
        // For example, 4785 by 2655 twips gives 319 by 177 pixels. A direct menu bar adds its
        // height, and the FixedDialogNoTitle margins add 6 pixels each way, giving 325 by 183.
        QSize size(px(m_clientTwips.width()), px(m_clientTwips.height()));
        if (QMenuBar *bar = findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly))
            size.rheight() += bar->sizeHint().height();
        const QMargins m = contentsMargins();
        size += QSize(m.left() + m.right(), m.top() + m.bottom());
        // Only the sizable kinds are merely resized; every other kind is locked to the computed
        // size.
        if (m_kind == FrameKind::Sizable || m_kind == FrameKind::SizableDialog)
            resize(size);
        else
            setFixedSize(size);
        // Centres the window's size on the available area of the primary screen. Without a screen,
        // the window stays where Qt places it.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
    }
    show();
    // A window opened again while it is open comes to the front.
    raise();
    activateWindow();
}

Timer *FormWindow::addTimer(const QString &name, int interval)
{
    Timer *t = platform().createTimer(this, name);
    t->setInterval(interval);
    return t;
}

void FormWindow::frameClosed()
{
    Windows::close(objectName());
}

void FormWindow::closeEvent(QCloseEvent *event)
{
    // The window rules decide what closing means; the widget is only hidden
    // and deleted by them.
    event->ignore();
    frameClosed();
}

void FormWindow::paintEvent(QPaintEvent *event)
{
    // The base class paints first, and the border is then drawn over it.
    QMainWindow::paintEvent(event);
    if (m_kind != FrameKind::FixedDialogNoTitle)
        return;
    // A raised dialog border.
    QPainter p(this);
    const QRect r = rect();
    // Three rings, from the outermost inward: grey face above and black below, then white above
    // and dark grey below, then plain face colour. Light on the top and left with dark on the
    // bottom and right makes the frame look raised.
    const QColor shades[dialogBorder][2] = {{sys::buttonFace, Qt::black},
                                            {Qt::white, QColor(0x80, 0x80, 0x80)},
                                            {sys::buttonFace, sys::buttonFace}};
    for (int i = 0; i < dialogBorder; ++i) {
        // Each ring lies one pixel further in than the one before it.
        const QRect b = r.adjusted(i, i, -i - 1, -i - 1);
        p.setPen(shades[i][0]);
        p.drawLine(b.topLeft(), b.topRight());
        p.drawLine(b.topLeft(), b.bottomLeft());
        p.setPen(shades[i][1]);
        p.drawLine(b.bottomLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomRight());
    }
}

void stack(const QList<QWidget *> &topmostFirst)
{
    // Raising runs from the last entry to the first, so the first entry is raised last and ends on
    // top. For example, {a, b, c} raises c, then b, then a.
    for (auto it = topmostFirst.crbegin(); it != topmostFirst.crend(); ++it)
        (*it)->raise();
}

} // namespace ui
