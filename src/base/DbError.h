#pragma once
#include <QString>
#include <stdexcept>

// A failing database call: the server's own description, as the program shows it to the user.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString& description, int number = -1)
        : std::runtime_error(description.toStdString()), m_description(description), m_number(number) {}
    // The connection to the hospital's server went, or could not be made again: the description
    // says so and what became of what was being saved, in the nurse's words and whole.
    static DbError connectionLost(const QString& description)
    {
        DbError e(description, kConnectionLostNumber);
        e.m_lost = true;
        return e;
    }
    const QString& Description() const { return m_description; }
    int Number() const { return m_number; }
    bool lostConnection() const { return m_lost; }

    // The number a lost connection carries, the embedded file's for an input or output failure.
    static constexpr int kConnectionLostNumber = 10;

private:
    QString m_description;
    int m_number;
    bool m_lost = false;
};
