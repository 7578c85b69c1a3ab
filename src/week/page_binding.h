#pragma once

class SlideHost;
class WeekModel;

// Ties the week pages' host to the week model both ways: drags in week mode move the model's
// day slide, which commits whole days to the model; a landed page and the model's page turns
// pass between them. The host must not outlive the model.
void bindPages(SlideHost& host, WeekModel& model);
