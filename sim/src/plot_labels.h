// Labels beside marks on the path, kept from covering each other: each label is
// tried at a few places near its mark and goes where nothing placed before it is.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "sim/src/plot_view.h"

class LabelPlacer {
public:
    explicit LabelPlacer(Box area) : area_(area) {}

    // A label that must show: at the first free place, or at the first tried.
    std::string Place(Point at, const std::string& text, const char* colour, const char* className = "label");
    // A label that may be left out (frame numbers): nothing when every place is taken.
    std::optional<std::string> TryPlace(Point at, const std::string& text, const char* colour, const char* className,
                                        double fontSize);
    // Keeps labels off a mark itself.
    void Reserve(Point at, double radius);

    // Canvas width of a text at a font size, as the plot's sans-serif font sets it (about).
    static double TextWidth(const std::string& text, double fontSize);

private:
    std::optional<Box> FreeBox(Point at, double width, double height, int attempts) const;
    bool Overlaps(const Box& box) const;
    Box area_;
    std::vector<Box> placed_;
};
