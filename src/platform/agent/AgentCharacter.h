#pragma once
#include <QColor>
#include <QHash>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

// A character file that cannot be loaded, with the description the program shows.
class QPainter;

class AgentError : public std::runtime_error
{
public:
    explicit AgentError(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    const QString& Description() const { return m_description; }

private:
    QString m_description;
};

// The announcement character: a small figure in a window of its own that shows, hides, moves,
// plays an animation by name and speaks in a word balloon. It performs its actions one after
// another, on its own, while the program goes on; Stop drops every action not yet done.
//
// Callers group the actions of one request (an announcement) with BeginRequest; the number of
// requests still waiting tells a caller whether asking again would only pile up.
class AgentCharacter : public QWidget
{
    Q_OBJECT
public:
    // Reads the character file (a JSON description of the figure's colours, size and
    // animations). Raises AgentError when the file is missing or is not a character file.
    static std::unique_ptr<AgentCharacter> fromFile(const QString& name, const QString& path);
    ~AgentCharacter() override;

    QString Name() const { return m_name; }

    void Show();
    void Hide();
    // Drops every queued action and ends the one being performed.
    void Stop();
    // Moves the character's top-left corner to a screen position in pixels.
    void MoveTo(int x, int y);
    void Play(const QString& animation);
    void Speak(const QString& text);
    // Style 1 shows the balloon while the character speaks; 0 speaks without one.
    void setBalloonStyle(int style);
    void setBalloonVisible(bool visible);

    // Starts a new request: the actions queued until the next BeginRequest belong to it.
    void BeginRequest();
    // Requests queued and not yet begun (the one being performed does not count).
    int WaitingRequests() const;
    int QueuedActions() const { return int(m_queue.size()); }
    bool Busy() const { return m_busy; }
    QStringList Animations() const { return m_animations.keys(); }

    // What the character shows now, for tests and the window's painting.
    QString CurrentPose() const { return m_pose; }
    QString BalloonText() const { return m_balloonShown ? m_balloonText : QString(); }
    bool CharacterVisible() const { return m_visible; }
    // What of the window the character covers: its figure, and its balloon while shown.
    QRegion Shape() const { return m_shape; }

    // Multiplies every duration (tests speed the character up).
    static void setPace(double factor);

signals:
    void idle();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Frame
    {
        QString pose;
        int duration;
    };
    struct Action
    {
        enum Kind { ShowIt, HideIt, Move, PlayIt, SpeakIt, BalloonStyle, BalloonVisible } kind;
        QString text;
        QPoint at;
        int value = 0;
        int request = 0;
    };
    AgentCharacter() = default;

    void enqueue(Action action);
    // Its pose or balloon changed: shape and paint it again; hidden, once it shows.
    void changed();
    void draw(QPainter& p) const;
    void next();
    void finishAfter(int milliseconds);
    void nextFrame();
    static int scaled(int milliseconds);
    QPoint wholeOnScreen(QPoint at) const;

    QString m_name;
    QRegion m_shape;
    bool m_shapeStale = true;
    QColor m_robe, m_hat, m_skin, m_beard, m_trim, m_balloonBack;
    QHash<QString, std::vector<Frame>> m_animations;
    std::deque<Action> m_queue;
    int m_request = 0;
    int m_playingRequest = -1;
    bool m_busy = false;
    QTimer m_timer;
    std::vector<Frame> m_frames;
    size_t m_frameIndex = 0;
    QString m_pose = QStringLiteral("rest");
    int m_balloonStyle = 0;
    bool m_balloonShown = false;
    QString m_balloonText;
    bool m_visible = false;
};

// The agent control of a window: loads and unloads characters by name.
class AgentControl
{
public:
    // Raises AgentError when the character cannot be loaded.
    void Load(const QString& name, const QString& path);
    void Unload(const QString& name);
    // The loaded character of that name, or null.
    AgentCharacter* Character(const QString& name) const;

private:
    QHash<QString, std::shared_ptr<AgentCharacter>> m_characters;
};
