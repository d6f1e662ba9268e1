// Labels beside marks on the path, kept from covering each other and inside the
// path's box: each label is tried at a few places near its mark and goes to the
// first where nothing placed before it is; a label that must show and finds no
// such place near its mark is moved further out, with a thin line to the mark.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "sim/src/plot_view.h"

class LabelPlacer {
public:
    explicit LabelPlacer(Box area) : area_(area) {}

    // A label that must show, in bold.
    std::string Place(Point at, const std::string& text, const std::string& colour, const char* className);
    // A label that may be left out (frame numbers): nothing when every place near its mark is taken.
    std::optional<std::string> TryPlace(Point at, const std::string& text, const std::string& colour, const char* className,
                                        double fontSize);
    // Keeps labels off a mark, or off anything else drawn in the area.
    void Reserve(Point at, double radius);
    void Reserve(const Box& box) { placed_.push_back(box); }

private:
    std::optional<Box> NearBox(Point at, double width, double height) const;
    std::optional<Box> FartherBox(Point at, double width, double height) const;
    bool Free(const Box& box) const;
    Box area_;
    std::vector<Box> placed_;
};
