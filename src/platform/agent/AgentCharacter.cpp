/*
 * Turns a JSON character file into a small frameless window and performs queued actions on its
 * figure. Public calls put actions in a queue; next() carries out the instant ones in a row and
 * stops at a speech or an animation, whose frames a single-shot timer steps through nextFrame()
 * until the queue is taken up again. m_busy marks that a timed action holds the queue, so new
 * actions wait behind it. One drawing routine serves both the painting and the window's mask,
 * which keeps the two alike. A name-keyed table, blind to letter case, owns the loaded characters.
 */
#include "platform/agent/AgentCharacter.h"

#include <algorithm>
#include <QBitmap>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {
// One factor shared by all characters. It is read when a frame's timer starts, so a change leaves
// the frame already running alone.
double& pace()
{
    static double factor = 1.0;
    return factor;
}

constexpr int kFigure = 128;    // the figure's square, pixels
constexpr int kBalloonHeight = 84;
constexpr int kWidth = 300;

// The fallback serves twice: for a key that is missing or not a string, and for a string QColor
// cannot read.
QColor colourOf(const QJsonObject& colours, const char* key, const char* fallback)
{
    const QColor c(colours.value(QLatin1String(key)).toString(QString::fromLatin1(fallback)));
    return c.isValid() ? c : QColor(QString::fromLatin1(fallback));
}
} // namespace

void AgentCharacter::setPace(double factor) { pace() = factor; }
// Fractions are cut off and negatives become 0: 180 ms at a pace of 0.25 gives 45 ms.
int AgentCharacter::scaled(int milliseconds) { return std::max(0, int(milliseconds * pace())); }

std::unique_ptr<AgentCharacter> AgentCharacter::fromFile(const QString& name, const QString& path)
{
    QFile file(path);
    // Tested before opening, so a missing file and an unreadable one get different messages.
    if (!QFileInfo(path).isFile())
        throw AgentError(QStringLiteral("The character file %1 was not found.").arg(QDir::toNativeSeparators(path)));
    if (!file.open(QIODevice::ReadOnly))
        throw AgentError(QStringLiteral("The character file %1 could not be read.").arg(QDir::toNativeSeparators(path)));
    QJsonParseError error{};
    // Reads at most 1,048,576 bytes; JSON cut off there fails to parse and is reported as an
    // invalid character file.
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(1 << 20), &error);
    const QJsonObject root = doc.object();
    if (error.error != QJsonParseError::NoError || !doc.isObject() || !root.value(QStringLiteral("animations")).isObject())
        throw AgentError(QStringLiteral("The file %1 is not a valid character file.").arg(QDir::toNativeSeparators(path)));

    // The constructor is private, which rules out make_unique. From here on a throw destroys the
    // half-built character.
    std::unique_ptr<AgentCharacter> c(new AgentCharacter());
    c->m_name = name;
    c->setObjectName(QStringLiteral("Agent_") + name);
    // These flags, with WA_ShowWithoutActivating below, let the figure appear on top without
    // taking the keyboard from the window in use.
    c->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    c->setAttribute(Qt::WA_TranslucentBackground);
    c->setAttribute(Qt::WA_ShowWithoutActivating);
    c->setFixedSize(kWidth, kBalloonHeight + kFigure);
    const QJsonObject colours = root.value(QStringLiteral("colours")).toObject();
    c->m_robe = colourOf(colours, "robe", "#35358f");
    c->m_hat = colourOf(colours, "hat", "#2a2a7a");
    c->m_skin = colourOf(colours, "skin", "#f0c490");
    c->m_beard = colourOf(colours, "beard", "#f4f4f4");
    c->m_trim = colourOf(colours, "trim", "#ffd24a");
    c->m_balloonBack = colourOf(colours, "balloon", "#ffffe1");
    const QJsonObject animations = root.value(QStringLiteral("animations")).toObject();
    for (auto it = animations.begin(); it != animations.end(); ++it) {
        std::vector<Frame> frames;
        for (const QJsonValue& f : it.value().toObject().value(QStringLiteral("frames")).toArray()) {
            const QJsonObject o = f.toObject();
            // A missing time counts as 100 ms; others are held between 10 and 5000, so 3 becomes
            // 10 and 9000 becomes 5000.
            frames.push_back({o.value(QStringLiteral("pose")).toString(QStringLiteral("rest")),
                              std::clamp(o.value(QStringLiteral("ms")).toInt(100), 10, 5000)});
        }
        // Animations without frames are left out because next() takes the first frame unchecked.
        // Keys are lower-cased to match the lookup there.
        if (!frames.empty())
            c->m_animations.insert(it.key().toLower(), std::move(frames));
    }
    if (c->m_animations.isEmpty())
        throw AgentError(QStringLiteral("The file %1 is not a valid character file.").arg(QDir::toNativeSeparators(path)));
    // Frames differ in length, so the timer is started anew for each one.
    c->m_timer.setSingleShot(true);
    QObject::connect(&c->m_timer, &QTimer::timeout, c.get(), &AgentCharacter::nextFrame);
    c->changed();
    return c;
}

AgentCharacter::~AgentCharacter() = default;

void AgentCharacter::Show() { enqueue({Action::ShowIt}); }
void AgentCharacter::Hide() { enqueue({Action::HideIt}); }
void AgentCharacter::MoveTo(int x, int y) { enqueue({Action::Move, {}, QPoint(x, y)}); }
void AgentCharacter::Play(const QString& animation) { enqueue({Action::PlayIt, animation}); }
void AgentCharacter::Speak(const QString& text) { enqueue({Action::SpeakIt, text}); }
// Balloon settings are queued like the rest, so they take effect after the speech queued before
// them, not during it.
void AgentCharacter::setBalloonStyle(int style) { enqueue({Action::BalloonStyle, {}, {}, style}); }
void AgentCharacter::setBalloonVisible(bool visible) { enqueue({Action::BalloonVisible, {}, {}, visible ? 1 : 0}); }

// Actions already queued keep the number they were stamped with in enqueue().
void AgentCharacter::BeginRequest() { ++m_request; }

// The character has no frame for the window manager to keep on the screen: a position chosen for a
// wider screen than this one moves it back in, so its figure and balloon are seen whole.
QPoint AgentCharacter::wholeOnScreen(QPoint at) const
{
    // A point on no screen, such as one saved for a monitor since removed, falls back to the
    // primary screen.
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return at;
    const QRect room = screen->availableGeometry();
    const QSize size = frameGeometry().size();
    // QRect's right() is the last pixel inside, hence the + 1. On a screen 1024 wide from 0, x =
    // 900 for a window 300 wide becomes 724. If the screen is smaller than the window, the left
    // and top edges win.
    return {std::max(room.left(), std::min(at.x(), room.right() + 1 - size.width())),
            std::max(room.top(), std::min(at.y(), room.bottom() + 1 - size.height()))};
}

// Counts distinct request numbers, not actions: with 2, 2, 3 queued while 2 is performed, the
// answer is 1.
int AgentCharacter::WaitingRequests() const
{
    QList<int> seen;
    for (const Action& a : m_queue)
        if (a.request != m_playingRequest && !seen.contains(a.request))
            seen << a.request;
    return int(seen.size());
}

// Leaves the window shown or hidden where it is and does not emit idle. The timer must stop along
// with the clearing, or a late timeout would carry on in nextFrame().
void AgentCharacter::Stop()
{
    m_queue.clear();
    m_timer.stop();
    m_frames.clear();
    m_busy = false;
    m_playingRequest = -1;
    m_balloonShown = false;
    m_pose = QStringLiteral("rest");
    changed();
}

void AgentCharacter::enqueue(Action action)
{
    action.request = m_request;
    m_queue.push_back(std::move(action));
    // On an idle character the action starts inside the caller's own call, and an instant one also
    // emits idle before that call returns.
    if (!m_busy)
        next();
}

void AgentCharacter::next()
{
    while (!m_queue.empty()) {
        // Taken off before it is performed, so the queue holds waiting actions alone.
        Action a = std::move(m_queue.front());
        m_queue.pop_front();
        m_playingRequest = a.request;
        switch (a.kind) {
        case Action::ShowIt:
            m_visible = true;
            // Needs m_visible already set, since changed() merely marks the shape stale while
            // hidden. Drawing before show() gives the window its mask from the start.
            if (m_shapeStale)
                changed();
            show();
            break;
        case Action::HideIt:
            m_visible = false;
            m_balloonShown = false;
            hide();
            break;
        case Action::Move:
            move(wholeOnScreen(a.at));
            break;
        case Action::BalloonStyle:
            m_balloonStyle = a.value;
            break;
        case Action::BalloonVisible:
            // Brings back the last spoken words; before a first speech there is no text, so no
            // balloon appears.
            m_balloonShown = a.value != 0 && !m_balloonText.isEmpty();
            changed();
            break;
        case Action::SpeakIt:
            m_balloonText = a.text;
            m_balloonShown = m_balloonStyle == 1;
            // Long enough to read the words, the mouth moving all along.
            m_frames.clear();
            // One frame per three characters, at least two: 30 characters give 10 frames of 180
            // ms, 1.8 seconds, while an empty text still takes 360 ms. Even frames open the mouth
            // and odd ones close it.
            for (qsizetype i = 0, n = std::max<qsizetype>(2, a.text.size() / 3); i < n; ++i)
                m_frames.push_back({i % 2 ? QStringLiteral("rest") : QStringLiteral("talk"), 180});
            m_frameIndex = 0;
            m_busy = true;
            m_pose = m_frames.front().pose;
            changed();
            m_timer.start(scaled(m_frames.front().duration));
            // Leaves the remaining actions queued; nextFrame() comes back for them after the last
            // frame.
            return;
        case Action::PlayIt: {
            const auto it = m_animations.constFind(a.text.toLower());
            if (it == m_animations.constEnd())
                break;  // an animation the character lacks is skipped
            // A copy, so clearing m_frames later leaves the stored animation whole.
            m_frames = it.value();
            m_frameIndex = 0;
            m_busy = true;
            m_pose = m_frames.front().pose;
            changed();
            m_timer.start(scaled(m_frames.front().duration));
            return;
        }
        }
    }
    // The queue has run dry. State is reset before idle is emitted, so a slot that queues a new
    // action sees it start at once. Request numbers count up from 0, so -1 matches none.
    m_busy = false;
    m_playingRequest = -1;
    changed();
    emit idle();
}

void AgentCharacter::nextFrame()
{
    // next() has already shown frame 0. With three frames, the first two timeouts show 1 and 2 and
    // the third ends the action, so the last frame also lasts its full time.
    if (++m_frameIndex < m_frames.size()) {
        m_pose = m_frames[m_frameIndex].pose;
        changed();
        m_timer.start(scaled(m_frames[m_frameIndex].duration));
        return;
    }
    m_frames.clear();
    // No redraw is needed here, as next() calls changed() on each way out.
    m_pose = QStringLiteral("rest");
    m_busy = false;
    next();
}

void AgentCharacter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    draw(p);
}

// The window takes the shape of what it draws: without a compositor a see-through window's
// background is black, and a shaped one still lets the windows under it show round the figure.
void AgentCharacter::changed()
{
    // Hidden, it covers and paints nothing: drawing its figure (a quarter of a megabyte, and a
    // mask) waits until it shows, which keeps the character's load off the program's start.
    if (!m_visible) {
        m_shapeStale = true;
        return;
    }
    m_shapeStale = false;
    QImage drawn(size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, which would otherwise end up in the mask.
    drawn.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&drawn);
        draw(p);
    }
    m_shape = QBitmap::fromImage(drawn.createAlphaMask());
    // A display without windows of its own (tests, benchmarks) has no shapes to give.
    static const bool shaped = QGuiApplication::platformName() != QLatin1String("offscreen");
    // m_shape is set either way, so Shape() answers even where no mask is applied.
    if (shaped)
        setMask(m_shape);
    update();
}

void AgentCharacter::draw(QPainter& p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    // The window is 300 by 212: the figure is centred at x = 86 and begins at y = 84, below the
    // balloon strip.
    const int ox = (kWidth - kFigure) / 2;
    const int oy = kBalloonHeight;

    if (m_balloonShown && !m_balloonText.isEmpty()) {
        const QRectF box(4, 4, kWidth - 8, kBalloonHeight - 20);
        QPainterPath balloon;
        balloon.addRoundedRect(box, 10, 10);
        QPainterPath tail;
        // The tail starts one pixel inside the box so that united() merges both into one outline;
        // its tip, at y = 90, reaches into the figure's square.
        tail.moveTo(ox + 50, box.bottom() - 1);
        tail.lineTo(ox + 62, oy + 6);
        tail.lineTo(ox + 70, box.bottom() - 1);
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(m_balloonBack);
        p.drawPath(balloon.united(tail));
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(9.5);
        p.setFont(f);
        p.drawText(box.adjusted(8, 6, -8, -6), Qt::AlignCenter | Qt::TextWordWrap, m_balloonText);
    }

    // Poses come unchecked from the file; a name not listed here is drawn like "rest", with arms
    // down, eyes open and mouth closed.
    const bool armsUp = m_pose == QLatin1String("arms-up");
    const bool wave = m_pose == QLatin1String("wave");
    const bool blink = m_pose == QLatin1String("blink");
    const bool talk = m_pose == QLatin1String("talk");

    // Robe.
    QPainterPath robe;
    // Later parts cover earlier ones, so the order from robe to hat matters.
    robe.moveTo(ox + 44, oy + 58);
    robe.lineTo(ox + 84, oy + 58);
    robe.lineTo(ox + 104, oy + 126);
    robe.lineTo(ox + 24, oy + 126);
    robe.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(m_robe);
    p.drawPath(robe);
    p.setBrush(m_trim);
    p.drawEllipse(QPointF(ox + 52, oy + 100), 3, 3);
    p.drawEllipse(QPointF(ox + 78, oy + 84), 2.5, 2.5);
    p.drawEllipse(QPointF(ox + 70, oy + 112), 3, 3);

    // Arms: down at rest, raised to announce, the right one up to wave.
    p.setPen(QPen(m_robe, 9, Qt::SolidLine, Qt::RoundCap));
    const QPointF leftShoulder(ox + 46, oy + 66), rightShoulder(ox + 82, oy + 66);
    const QPointF leftHand = armsUp ? QPointF(ox + 22, oy + 36) : QPointF(ox + 30, oy + 98);
    const QPointF rightHand = (armsUp || wave) ? QPointF(ox + 106, oy + 36) : QPointF(ox + 98, oy + 98);
    p.drawLine(leftShoulder, leftHand);
    p.drawLine(rightShoulder, rightHand);
    p.setPen(Qt::NoPen);
    // This brush also fills the head below.
    p.setBrush(m_skin);
    p.drawEllipse(leftHand, 5, 5);
    p.drawEllipse(rightHand, 5, 5);

    // Head and beard.
    p.drawEllipse(QPointF(ox + 64, oy + 46), 15, 15);
    QPainterPath beard;
    beard.moveTo(ox + 50, oy + 50);
    // The curve does not reach its control point: its lowest point is at oy + 73, below the chin
    // at oy + 61. The mouth is painted afterwards, or the beard would hide it.
    beard.quadTo(ox + 64, oy + 96, ox + 78, oy + 50);
    beard.closeSubpath();
    p.setBrush(m_beard);
    p.drawPath(beard);
    p.setPen(QPen(Qt::black, 1.6));
    if (blink) {
        p.drawLine(QPointF(ox + 57, oy + 43), QPointF(ox + 61, oy + 43));
        p.drawLine(QPointF(ox + 67, oy + 43), QPointF(ox + 71, oy + 43));
    } else {
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(ox + 59, oy + 43), 1.6, 1.6);
        p.drawEllipse(QPointF(ox + 69, oy + 43), 1.6, 1.6);
    }
    p.setBrush(talk ? QColor(Qt::black) : QColor(Qt::transparent));
    if (talk)
        p.drawEllipse(QPointF(ox + 64, oy + 54), 3, 2.5);
    else
        p.drawLine(QPointF(ox + 61, oy + 54), QPointF(ox + 67, oy + 54));

    // Hat with its brim.
    QPainterPath hat;
    // Painted last so the brim, from oy + 31 to oy + 37, covers the top of the head and stays
    // clear of the eyes at oy + 43.
    hat.moveTo(ox + 44, oy + 34);
    hat.lineTo(ox + 84, oy + 34);
    hat.lineTo(ox + 70, oy + 2);
    hat.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(m_hat);
    p.drawPath(hat);
    p.drawRoundedRect(QRectF(ox + 38, oy + 31, 52, 6), 3, 3);
    p.setBrush(m_trim);
    p.drawEllipse(QPointF(ox + 66, oy + 20), 2.5, 2.5);
}

void AgentControl::Load(const QString& name, const QString& path)
{
    // The file is read before the table is touched, so an AgentError leaves a character already
    // loaded under that name in place. A successful load replaces it.
    m_characters.insert(name.toLower(), std::shared_ptr<AgentCharacter>(AgentCharacter::fromFile(name, path).release()));
}

void AgentControl::Unload(const QString& name)
{
    // Pointers obtained from Character() must not be used after this; an unknown name changes
    // nothing.
    m_characters.remove(name.toLower());
}

AgentCharacter* AgentControl::Character(const QString& name) const
{
    // The table keeps ownership; an unknown name yields an empty shared_ptr and thus null.
    return m_characters.value(name.toLower()).get();
}
