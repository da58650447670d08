/*
 * Decodes one entry of the ticket list; the integers default to 0, so an entry without "is_read"
 * gets no red dot.
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "records/record.h"

// One ticket of the ticket list; isRead 1 marks it with a red dot.
struct TicketListTypeList {
  // Keys are snake_case: isRead comes from "is_read", themeName from "theme_name", createTime from
  // "create_time".
  Q_GADGET
  Q_PROPERTY(QString content MEMBER content)
  Q_PROPERTY(QString createTime MEMBER createTime)
  Q_PROPERTY(QString digitalId MEMBER digitalId)
  Q_PROPERTY(QString email MEMBER email)
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(int isRead MEMBER isRead)
  Q_PROPERTY(int status MEMBER status)
  Q_PROPERTY(QString themeName MEMBER themeName)
 public:
  QString content;
  QString createTime;
  QString digitalId;
  QString email;
  int id = 0;
  int isRead = 0;
  int status = 0;
  QString themeName;
  BREVANE_RECORD_METHODS(TicketListTypeList)
};
