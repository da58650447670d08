/*
 * Decodes the registration answer; every field is text and stays empty when its key is missing.
 */
#pragma once

#include <QObject>
#include <QString>

#include "records/record.h"

// The answer to a registration; read, not used.
struct Register {
  // Keys are snake_case, so shareDigitalId is read from "share_digital_id" and digitalId from
  // "digital_id".
  Q_GADGET
  Q_PROPERTY(QString avatar MEMBER avatar)
  Q_PROPERTY(QString digitalId MEMBER digitalId)
  Q_PROPERTY(QString email MEMBER email)
  Q_PROPERTY(QString password MEMBER password)
  Q_PROPERTY(QString shareDigitalId MEMBER shareDigitalId)
 public:
  QString avatar;
  QString digitalId;
  QString email;
  QString password;
  QString shareDigitalId;
  BREVANE_RECORD_METHODS(Register)
};
