#pragma once

#include "services/system_colour_scheme.h"

// The system's colour scheme as the application palette shows it: dark when
// the window colour is dark. Follows palette changes.
class PaletteColourScheme : public SystemColourScheme {
    Q_OBJECT

public:
    explicit PaletteColourScheme(QObject *parent = nullptr);

    std::optional<bool> prefersDark() const override;
};

// The platform's brightness, estimated from the palette's window colour.
bool isPlatformDark();
