#pragma once

// One point of an area chart: X first, then Y.
class TwoDoubleRecord {
public:
    TwoDoubleRecord() = default;
    TwoDoubleRecord(double x, double y) : X(x), Y(y) {}
    virtual ~TwoDoubleRecord();
    TwoDoubleRecord(const TwoDoubleRecord&) = default;
    TwoDoubleRecord& operator=(const TwoDoubleRecord&) = default;

    double X = 0;
    double Y = 0;
};
