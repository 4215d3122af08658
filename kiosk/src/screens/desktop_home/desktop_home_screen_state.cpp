#include "screens/desktop_home/desktop_home_screen_state.h"

DesktopHomeScreenState::DesktopHomeScreenState(QObject *parent)
    : QObject(parent)
{
}

void DesktopHomeScreenState::setConnection(Connection connection)
{
    if (connection == m_connection) {
        return;
    }
    m_connection = connection;
    emit connectionChanged();
}
