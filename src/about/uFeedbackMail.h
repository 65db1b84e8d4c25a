#pragma once

#include <QString>

// The mailto: address of a feedback message to the maker: the subject line reads
// "zeliToDoSimple Feedback_" followed by `subject`; the body's lines are separated by CR LF.
QString FeedbackMailAddress(const QString& subject, const QString& message);
