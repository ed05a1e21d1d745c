#pragma once

#include "records/GradingSpecifications.h"
