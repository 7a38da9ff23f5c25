// The report's figures as JSON, for other programs; distances in km.
#pragma once

#include <string>
#include <vector>

#include "report/figures.h"

std::string ReportJson(const ReportFigures& figures, const std::vector<std::string>& files);
