/*
 * The service's community record: an integer id and nine text fields. It declares no serviceKeys,
 * so Record::serviceKey gives each field its snake_case key; youTubeChannel, for example, is
 * looked up as you_tube_channel.
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "records/record.h"

// The product's community addresses (answer of "/api/community").
struct CommunityType {
  // Q_GADGET gives the struct a static meta-object, whose property list is what Record's map and
  // JSON helpers walk.
  Q_GADGET
  Q_PROPERTY(QString createTime MEMBER createTime)
  Q_PROPERTY(QString email MEMBER email)
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(QString instagram MEMBER instagram)
  Q_PROPERTY(QString officeWebsite MEMBER officeWebsite)
  Q_PROPERTY(QString telegramChannel MEMBER telegramChannel)
  Q_PROPERTY(QString telegramDiscussionGroup MEMBER telegramDiscussionGroup)
  Q_PROPERTY(QString twitter MEMBER twitter)
  Q_PROPERTY(QString updateTime MEMBER updateTime)
  Q_PROPERTY(QString youTubeChannel MEMBER youTubeChannel)
 public:
  QString createTime;
  QString email;
  // Record's coerce narrows any JSON number to int. A string or a missing key leaves the id at 0.
  int id = 0;
  QString instagram;
  QString officeWebsite;
  QString telegramChannel;
  QString telegramDiscussionGroup;
  QString twitter;
  QString updateTime;
  QString youTubeChannel;
  BREVANE_RECORD_METHODS(CommunityType)
};
