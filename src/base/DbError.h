#pragma once
#include <QString>
#include <stdexcept>

// A failing database call: the server's own description, as the program shows it to the user.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString& description, int number = -1)
        : std::runtime_error(description.toStdString()), m_description(description), m_number(number) {}
    const QString& Description() const { return m_description; }
    int Number() const { return m_number; }

private:
    QString m_description;
    int m_number;
};
