<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
    <context>
        <name>AccountModal</name>
        <message>
            <location filename="../qml/page/pc_modals/account/AccountModal.qml" line="9" />
            <source>账户</source>
            <translation>Account</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/AccountModal.qml" line="34" />
            <source>IP地址</source>
            <translation>IP address</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/AccountModal.qml" line="35" />
            <source>流量统计</source>
            <translation>Traffic statistics</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/AccountModal.qml" line="36" />
            <source>连接记录</source>
            <translation>Connection History</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/AccountModal.qml" line="37" />
            <source>修改邮箱</source>
            <translation>Update email</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/AccountModal.qml" line="38" />
            <source>修改密码</source>
            <translation>Update Password</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/AccountModal.qml" line="39" />
            <source>切换账号</source>
            <translation>Switch Account</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/AccountModal.qml" line="120" />
            <source>退出登录</source>
            <translation>Sign Out</translation>
        </message>
    </context>
    <context>
        <name>ApiErrorRender</name>
        <message>
            <location filename="../qml/init_app/ApiErrorRender.qml" line="23" />
            <source>无法连接服务</source>
            <translation>Cannot reach the service</translation>
        </message>
        <message>
            <location filename="../qml/init_app/ApiErrorRender.qml" line="29" />
            <source>APP启动错误</source>
            <translation>App launch failed</translation>
        </message>
        <message>
            <location filename="../qml/init_app/ApiErrorRender.qml" line="39" />
            <source>请重启APP或者访问官网重新下载</source>
            <translation>Please restart the APP or visit our website to re-download.</translation>
        </message>
        <message>
            <location filename="../qml/init_app/ApiErrorRender.qml" line="50" />
            <source>重启APP</source>
            <translation>Restart APP</translation>
        </message>
        <message>
            <location filename="../qml/init_app/ApiErrorRender.qml" line="57" />
            <source>访问官网</source>
            <translation>Visit our website</translation>
        </message>
    </context>
    <context>
        <name>BindEmailModal</name>
        <message>
            <location filename="../qml/page/pc_modals/account/BindEmailModal.qml" line="9" />
            <source>修改邮箱</source>
            <translation>Update email</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/BindEmailModal.qml" line="32" />
            <source>请输入邮箱地址</source>
            <translation>Enter your email</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/BindEmailModal.qml" line="41" />
            <source>发送验证码</source>
            <translation>Send captcha</translation>
        </message>
    </context>
    <context>
        <name>BlurredPopup</name>
        <message>
            <source>关闭</source>
            <translation>Close</translation>
        </message>
    </context>
    <context>
        <name>ChangeNodeTip</name>
        <message>
            <location filename="../qml/page/mode/ChangeNodeTip.qml" line="17" />
            <source>温馨提示</source>
            <translation>Warm Tips</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/ChangeNodeTip.qml" line="33" />
            <source>是否断开当前节点，选择其它节点？</source>
            <translation>Do you want to disconnect the current node and select another node?</translation>
        </message>
    </context>
    <context>
        <name>ChartBar</name>
        <message>
            <location filename="../qml/components/chart/ChartBar.qml" line="26" />
            <source>流量统计图</source>
            <translation>Traffic chart</translation>
        </message>
        <message>
            <location filename="../qml/components/chart/ChartBar.qml" line="37" />
            <source>上传</source>
            <translation>Upload</translation>
        </message>
        <message>
            <location filename="../qml/components/chart/ChartBar.qml" line="37" />
            <source>下载</source>
            <translation>Download</translation>
        </message>
    </context>
    <context>
        <name>ChatBubble</name>
        <message>
            <location filename="../qml/page/message/ChatBubble.qml" line="69" />
            <source>查看图片</source>
            <translation>View picture</translation>
        </message>
        <message>
            <location filename="../qml/page/message/ChatBubble.qml" line="97" />
            <source>图片加载失败</source>
            <translation>The picture could not be loaded</translation>
        </message>
        <message>
            <location filename="../qml/page/message/ChatBubble.qml" line="117" />
            <source>客服</source>
            <translation>CS</translation>
        </message>
    </context>
    <context>
        <name>CheckMark</name>
        <message>
            <location filename="../qml/page/pc_modals/account/CheckMark.qml" line="12" />
            <source>已选中</source>
            <translation>Selected</translation>
        </message>
    </context>
    <context>
        <name>CodeInput</name>
        <message>
            <location filename="../qml/page/pc_modals/account/CodeInput.qml" line="29" />
            <source>验证码</source>
            <translation>Verification code</translation>
        </message>
    </context>
    <context>
        <name>ConnLogModal</name>
        <message>
            <location filename="../qml/page/history/ConnLogModal.qml" line="10" />
            <source>连接记录</source>
            <translation>Connection History</translation>
        </message>
        <message>
            <location filename="../qml/page/history/ConnLogModal.qml" line="35" />
            <source>暂无数据</source>
            <translation>No data</translation>
        </message>
    </context>
    <context>
        <name>ConnReportModal</name>
        <message>
            <location filename="../qml/page/history/ConnReportModal.qml" line="10" />
            <source>连接报告</source>
            <translation>Connection Report</translation>
        </message>
        <message>
            <location filename="../qml/page/history/ConnReportModal.qml" line="35" />
            <source>位置</source>
            <translation>Location</translation>
        </message>
        <message>
            <location filename="../qml/page/history/ConnReportModal.qml" line="36" />
            <source>IP地址</source>
            <translation>IP address</translation>
        </message>
        <message>
            <location filename="../qml/page/history/ConnReportModal.qml" line="37" />
            <source>开始时间</source>
            <translation>Start Time</translation>
        </message>
        <message>
            <location filename="../qml/page/history/ConnReportModal.qml" line="38" />
            <source>结束时间</source>
            <translation>End Time</translation>
        </message>
        <message>
            <location filename="../qml/page/history/ConnReportModal.qml" line="39" />
            <source>连接时长</source>
            <translation>Duration</translation>
        </message>
        <message>
            <location filename="../qml/page/history/ConnReportModal.qml" line="40" />
            <source>使用数据</source>
            <translation>Data Used</translation>
        </message>
    </context>
    <context>
        <name>ConnectV</name>
        <message>
            <location filename="../src/utils/connect_v.cpp" line="63" />
            <source>节点异常 </source>
            <translation>Node error </translation>
        </message>
        <message>
            <location filename="../src/utils/connect_v.cpp" line="84" />
            <source>引擎启动超时，请重试</source>
            <translation>The engine did not start in time, please try again.</translation>
        </message>
        <message>
            <location filename="../src/utils/connect_v.cpp" line="141" />
            <source>当前会员类型下暂无可用节点</source>
            <translation>There is no node available under the membership type.</translation>
        </message>
        <message>
            <source>系统全局模式需要网络管理权限，已使用代理模式</source>
            <translation>System-wide mode needs network administration rights; using proxy mode.</translation>
        </message>
        <message>
            <source>系统全局模式未能启动，已使用代理模式</source>
            <translation>System-wide mode could not start; using proxy mode.</translation>
        </message>
    </context>
    <context>
        <name>CopyButton</name>
        <message>
            <location filename="../qml/components/CopyButton.qml" line="10" />
            <source>复制</source>
            <translation>Copy</translation>
        </message>
    </context>
    <context>
        <name>DFConfirm</name>
        <message>
            <location filename="../qml/components/DFConfirm.qml" line="33" />
            <source>提示</source>
            <translation>Notice</translation>
        </message>
        <message>
            <location filename="../qml/components/DFConfirm.qml" line="55" />
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <location filename="../qml/components/DFConfirm.qml" line="60" />
            <source>确定</source>
            <translation>OK</translation>
        </message>
    </context>
    <context>
        <name>DFModalTitle</name>
        <message>
            <location filename="../qml/components/DFModalTitle.qml" line="51" />
            <source>关闭</source>
            <translation>Close</translation>
        </message>
    </context>
    <context>
        <name>DFNavBar</name>
        <message>
            <location filename="../qml/components/DFNavBar.qml" line="66" />
            <source>返回</source>
            <translation>Back</translation>
        </message>
    </context>
    <context>
        <name>DFScrollList</name>
        <message>
            <location filename="../qml/components/DFScrollList.qml" line="124" />
            <source>加载中...</source>
            <translation>Loading...</translation>
        </message>
        <message>
            <location filename="../qml/components/DFScrollList.qml" line="150" />
            <source>没有更多数据了！</source>
            <translation>No more data!</translation>
        </message>
        <message>
            <location filename="../qml/components/DFScrollList.qml" line="181" />
            <source>暂无数据</source>
            <translation>No data</translation>
        </message>
    </context>
    <context>
        <name>Device</name>
        <message>
            <location filename="../qml/page/device/Device.qml" line="30" />
            <source>本机</source>
            <translation>Local</translation>
        </message>
        <message>
            <location filename="../qml/page/device/Device.qml" line="52" />
            <source>其他设备</source>
            <translation>Other devices</translation>
        </message>
        <message>
            <location filename="../qml/page/device/Device.qml" line="65" />
            <source>最大连接设备数：</source>
            <translation>Maximum Connection: </translation>
        </message>
        <message>
            <location filename="../qml/page/device/Device.qml" line="91" />
            <source>Link 保护您的设备，建议全部开启。</source>
            <translation>Link protects your devices, it is recommended to enable them all.</translation>
        </message>
        <message>
            <location filename="../qml/page/device/Device.qml" line="145" />
            <source>确认解绑这个设备？</source>
            <translation>Are you sure to unbind this device?</translation>
        </message>
        <message>
            <location filename="../qml/page/device/Device.qml" line="155" />
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <location filename="../qml/page/device/Device.qml" line="161" />
            <source>确定</source>
            <translation>Confirm</translation>
        </message>
    </context>
    <context>
        <name>DeviceCard</name>
        <message>
            <location filename="../qml/page/device/DeviceCard.qml" line="65" />
            <source>已连接</source>
            <translation>Connected</translation>
        </message>
        <message>
            <location filename="../qml/page/device/DeviceCard.qml" line="65" />
            <source>未连接</source>
            <translation>Not connected</translation>
        </message>
        <message>
            <location filename="../qml/page/device/DeviceCard.qml" line="92" />
            <source>解绑</source>
            <translation>Unbind</translation>
        </message>
    </context>
    <context>
        <name>FilterNodeList</name>
        <message>
            <location filename="../qml/page/mode/FilterNodeList.qml" line="44" />
            <source>所有节点</source>
            <translation>All nodes</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/FilterNodeList.qml" line="45" />
            <source>收藏</source>
            <translation>Favorites</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/FilterNodeList.qml" line="46" />
            <source>免费节点</source>
            <translation>Free nodes</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/FilterNodeList.qml" line="47" />
            <source>VIP节点</source>
            <translation>VIP nodes</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/FilterNodeList.qml" line="48" />
            <source>SVIP节点</source>
            <translation>SVIP nodes</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/FilterNodeList.qml" line="110" />
            <source>全部</source>
            <translation>All</translation>
        </message>
    </context>
    <context>
        <name>ForgetModal</name>
        <message>
            <location filename="../qml/page/pc_modals/account/ForgetModal.qml" line="9" />
            <source>忘记密码？</source>
            <translation>Forgot Password?</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/ForgetModal.qml" line="31" />
            <source>请输入与您的账户链接的电子邮件地址</source>
            <translation>Please enter the email address linked to your account.</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/ForgetModal.qml" line="41" />
            <source>请输入邮箱地址</source>
            <translation>Enter your email</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/ForgetModal.qml" line="50" />
            <source>发送验证码</source>
            <translation>Send captcha</translation>
        </message>
    </context>
    <context>
        <name>GlobalModeNotice</name>
        <message>
            <location filename="../qml/page/mode/GlobalModeNotice.qml" line="15" />
            <source>全局模式须知</source>
            <translation>Global mode notice</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/GlobalModeNotice.qml" line="27" />
            <source>全部网络流量将会通过代理服务器，会导致访问国内网站速度降低。</source>
            <translation>All network traffic will pass through the proxy server, which will lead to slower access to domestic websites.</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/GlobalModeNotice.qml" line="45" />
            <source>不再提示</source>
            <translation>Absent prompt</translation>
        </message>
    </context>
    <context>
        <name>Help</name>
        <message>
            <location filename="../qml/page/help/Help.qml" line="26" />
            <source>我猜你想问：</source>
            <translation>I guess you want to ask:</translation>
        </message>
        <message>
            <location filename="../qml/page/help/Help.qml" line="49" />
            <source>人工客服</source>
            <translation>Customer Service</translation>
        </message>
        <message>
            <location filename="../qml/page/help/Help.qml" line="50" />
            <source>消息列表</source>
            <translation>Message List</translation>
        </message>
        <message>
            <location filename="../qml/page/help/Help.qml" line="51" />
            <source>隐私政策</source>
            <translation>Privacy Policy</translation>
        </message>
        <message>
            <location filename="../qml/page/help/Help.qml" line="52" />
            <source>服务条款</source>
            <translation>Terms of Service</translation>
        </message>
        <message>
            <location filename="../qml/page/help/Help.qml" line="53" />
            <source>上传连接日志</source>
            <translation>Upload connection log</translation>
        </message>
        <message>
            <location filename="../qml/page/help/Help.qml" line="88" />
            <source>有新回复</source>
            <translation>New reply</translation>
        </message>
    </context>
    <context>
        <name>HistoryTable</name>
        <message>
            <location filename="../qml/page/history/HistoryTable.qml" line="29" />
            <source>日期</source>
            <translation>Date</translation>
        </message>
        <message>
            <location filename="../qml/page/history/HistoryTable.qml" line="29" />
            <source>位置</source>
            <translation>Location</translation>
        </message>
        <message>
            <location filename="../qml/page/history/HistoryTable.qml" line="29" />
            <source>下载</source>
            <translation>Download</translation>
        </message>
        <message>
            <location filename="../qml/page/history/HistoryTable.qml" line="29" />
            <source>上传</source>
            <translation>Upload</translation>
        </message>
    </context>
    <context>
        <name>HomeController</name>
        <message>
            <source>断开中…</source>
            <translation>Disconnecting…</translation>
        </message>
        <message>
            <source>正在连接…</source>
            <translation>Connecting…</translation>
        </message>
        <message>
            <source>正在重新连接…</source>
            <translation>Reconnecting…</translation>
        </message>
        <message>
            <source>点击断开</source>
            <translation>Disconnect</translation>
        </message>
        <message>
            <source>点击连接</source>
            <translation>Connect</translation>
        </message>
        <message>
            <source>系统全局模式</source>
            <translation>System-wide mode</translation>
        </message>
        <message>
            <source>代理模式</source>
            <translation>Proxy mode</translation>
        </message>
    </context>
    <context>
        <name>HomePC</name>
        <message>
            <location filename="../qml/page/home/HomePC.qml" />
            <source>正在重新连接…</source>
            <translation>Reconnecting…</translation>
        </message>
        <message>
            <source>连接时长</source>
            <translation>Connected for</translation>
        </message>
        <message>
            <source>上传速度</source>
            <translation>Upload</translation>
        </message>
        <message>
            <source>下载速度</source>
            <translation>Download</translation>
        </message>
        <message>
            <location filename="../qml/page/home_pc/HomePC.qml" line="68" />
            <source>已连接</source>
            <translation>Connected</translation>
        </message>
        <message>
            <location filename="../qml/page/home_pc/HomePC.qml" line="68" />
            <source>未连接</source>
            <translation>Not connected</translation>
        </message>
        <message>
            <location filename="../qml/page/home_pc/HomePC.qml" line="81" />
            <source>断开中…</source>
            <translation>Disconnecting…</translation>
        </message>
        <message>
            <location filename="../qml/page/home_pc/HomePC.qml" line="81" />
            <source>正在连接…</source>
            <translation>Connecting…</translation>
        </message>
        <message>
            <location filename="../qml/page/home_pc/HomePC.qml" line="82" />
            <source>点击断开</source>
            <translation>Disconnect</translation>
        </message>
        <message>
            <location filename="../qml/page/home_pc/HomePC.qml" line="82" />
            <source>点击连接</source>
            <translation>Connect</translation>
        </message>
        <message>
            <location filename="../qml/page/home_pc/HomePC.qml" line="144" />
            <source>自动匹配最快路线</source>
            <translation>Auto-select Route</translation>
        </message>
        <message>
            <location filename="../qml/page/home_pc/HomePC.qml" line="216" />
            <source>信号强度 %1</source>
            <translation>Signal strength %1</translation>
        </message>
        <message>
            <location filename="../qml/page/home_pc/HomePC.qml" line="227" />
            <source>已选择</source>
            <translation>Selected</translation>
        </message>
        <message>
            <location filename="../qml/page/home_pc/HomePC.qml" line="227" />
            <source>未选择</source>
            <translation>Not selected</translation>
        </message>
    </context>
    <context>
        <name>LinkHealth</name>
        <message>
            <location filename="../src/utils/link_health.cpp" />
            <source>网络已变化，已重新连接</source>
            <translation>The network changed; reconnected.</translation>
        </message>
        <message>
            <location filename="../src/utils/link_health.cpp" />
            <source>电脑已唤醒，已重新连接</source>
            <translation>The computer woke up; reconnected.</translation>
        </message>
        <message>
            <location filename="../src/utils/link_health.cpp" />
            <source>引擎已停止，已重新启动并恢复连接</source>
            <translation>The engine stopped; it was restarted and you are connected again.</translation>
        </message>
        <message>
            <location filename="../src/utils/link_health.cpp" />
            <source>节点无响应，已重新连接</source>
            <translation>The node stopped answering; reconnected.</translation>
        </message>
        <message>
            <location filename="../src/utils/link_health.cpp" />
            <source>引擎再次停止，连接已断开</source>
            <translation>The engine stopped again; you have been disconnected.</translation>
        </message>
        <message>
            <location filename="../src/utils/link_health.cpp" />
            <source>原节点无法连接，已切换到 %1</source>
            <translation>The node could not be reached; switched to %1.</translation>
        </message>
        <message>
            <location filename="../src/utils/link_health.cpp" />
            <source>引擎已停止，连接已断开</source>
            <translation>The engine stopped; you have been disconnected.</translation>
        </message>
        <message>
            <location filename="../src/utils/link_health.cpp" />
            <source>暂无可用节点，连接已断开</source>
            <translation>No node can be reached; you have been disconnected.</translation>
        </message>
        <message>
            <location filename="../src/utils/link_health.cpp" />
            <source>所选节点无法连接，连接已断开</source>
            <translation>The chosen node cannot be reached; you have been disconnected.</translation>
        </message>
    </context>
    <context>
        <name>Links</name>
        <message>
            <location filename="../qml/page/about/Links.qml" line="67" />
            <source>官网</source>
            <translation>Official website</translation>
        </message>
        <message>
            <location filename="../qml/page/about/Links.qml" line="68" />
            <source>Brevane加速器</source>
            <translation>brevaneVPN</translation>
        </message>
        <message>
            <location filename="../qml/page/about/Links.qml" line="80" />
            <source>邮箱</source>
            <translation>Email</translation>
        </message>
    </context>
    <context>
        <name>LinksController</name>
        <message>
            <location filename="../src/ui/about/links_controller.cpp" />
            <source>发生错误，请稍后重试</source>
            <translation>Something went wrong, try it later</translation>
        </message>
    </context>
    <context>
        <name>LoadingPicture</name>
        <message>
            <location filename="../qml/components/LoadingPicture.qml" line="11" />
            <source>加载中</source>
            <translation>Loading</translation>
        </message>
    </context>
    <context>
        <name>LogUploadController</name>
        <message>
            <location filename="../src/ui/help/log_upload_controller.cpp" />
            <source>暂无连接日志，请连接后再上传</source>
            <translation>No connection log yet, connect first and then upload</translation>
        </message>
        <message>
            <location filename="../src/ui/help/log_upload_controller.cpp" />
            <source>上传成功</source>
            <translation>Upload successful</translation>
        </message>
        <message>
            <location filename="../src/ui/help/log_upload_controller.cpp" />
            <source>上传失败，请稍后重试</source>
            <translation>Upload failed, please try again later</translation>
        </message>
    </context>
    <context>
        <name>LogUploadModal</name>
        <message>
            <location filename="../qml/page/help/LogUploadModal.qml" line="25" />
            <source>提示</source>
            <translation>Notice</translation>
        </message>
        <message>
            <location filename="../qml/page/help/LogUploadModal.qml" line="33" />
            <source>是否确认上传连接日志？</source>
            <translation>Are you sure you want to upload the connection log?</translation>
        </message>
        <message>
            <location filename="../qml/page/help/LogUploadModal.qml" line="45" />
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <location filename="../qml/page/help/LogUploadModal.qml" line="50" />
            <source>确定</source>
            <translation>Confirm</translation>
        </message>
    </context>
    <context>
        <name>LoginController</name>
        <message>
            <location filename="../src/ui/account/login_controller.cpp" line="57" />
            <source>该账号已登录</source>
            <translation>Account has already logged in</translation>
        </message>
        <message>
            <location filename="../src/ui/account/login_controller.cpp" line="68" />
            <source>登录成功！</source>
            <translation>Sign in successfully</translation>
        </message>
    </context>
    <context>
        <name>LoginModal</name>
        <message>
            <location filename="../qml/page/pc_modals/account/LoginModal.qml" line="10" />
            <location filename="../qml/page/pc_modals/account/LoginModal.qml" line="133" />
            <source>登录</source>
            <translation>Sign In</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/LoginModal.qml" line="43" />
            <source>数字账户或邮箱</source>
            <translation>Digital account or Email</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/LoginModal.qml" line="53" />
            <source>请输入数字账户或邮箱</source>
            <translation>Digital account/email</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/LoginModal.qml" line="64" />
            <source>密码</source>
            <translation>Password</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/LoginModal.qml" line="81" />
            <source>记住密码</source>
            <translation>Remember password</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/LoginModal.qml" line="125" />
            <source>忘记密码？</source>
            <translation>Forgot password?</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/LoginModal.qml" line="145" />
            <source>没有账号？</source>
            <translation>Don't have an account?</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/LoginModal.qml" line="153" />
            <source>现在注册</source>
            <translation>Sign up</translation>
        </message>
    </context>
    <context>
        <name>MemberServiceModal</name>
        <message>
            <source>会员服务协议</source>
            <translation>Member Service Agreement</translation>
        </message>
    </context>
    <context>
        <name>MenuDark</name>
        <message>
            <location filename="../qml/route/MenuDark.qml" line="17" />
            <source>首页</source>
            <translation>Home</translation>
        </message>
        <message>
            <location filename="../qml/route/MenuDark.qml" line="18" />
            <source>设备</source>
            <translation>Device</translation>
        </message>
        <message>
            <location filename="../qml/route/MenuDark.qml" line="19" />
            <source>分享</source>
            <translation>Share</translation>
        </message>
        <message>
            <location filename="../qml/route/MenuDark.qml" line="20" />
            <source>订单历史</source>
            <translation>Order</translation>
        </message>
        <message>
            <location filename="../qml/route/MenuDark.qml" line="21" />
            <source>我的账户</source>
            <translation>My Account</translation>
        </message>
        <message>
            <location filename="../qml/route/MenuDark.qml" line="22" />
            <source>在线客服</source>
            <translation>Online Service</translation>
        </message>
        <message>
            <location filename="../qml/route/MenuDark.qml" line="23" />
            <source>关于我们</source>
            <translation>About Us</translation>
        </message>
        <message>
            <location filename="../qml/route/MenuDark.qml" line="24" />
            <source>语言设置</source>
            <translation>Language settings</translation>
        </message>
        <message>
            <location filename="../qml/route/MenuDark.qml" line="83" />
            <source>到期时间</source>
            <translation>Expire on</translation>
        </message>
        <message>
            <location filename="../qml/route/MenuDark.qml" line="83" />
            <source>您还不是VIP</source>
            <translation>You are not VIP yet</translation>
        </message>
        <message>
            <location filename="../qml/route/MenuDark.qml" line="101" />
            <source>续费</source>
            <translation>Renew</translation>
        </message>
        <message>
            <location filename="../qml/route/MenuDark.qml" line="101" />
            <source>开通VIP会员</source>
            <translation>Subscription</translation>
        </message>
        <message>
            <location filename="../qml/route/MenuDark.qml" line="192" />
            <source>获VIP时长</source>
            <translation>Get VIP Duration</translation>
        </message>
        <message>
            <location filename="../qml/route/MenuDark.qml" line="215" />
            <source>当前版本：</source>
            <translation>Current version:</translation>
        </message>
        <message>
            <location filename="../qml/route/MenuDark.qml" line="226" />
            <source>更新</source>
            <translation>Upgrade</translation>
        </message>
    </context>
    <context>
        <name>Message</name>
        <message>
            <location filename="../qml/page/message/Message.qml" line="22" />
            <source>消息列表</source>
            <translation>Message List</translation>
        </message>
        <message>
            <location filename="../qml/page/message/Message.qml" line="36" />
            <source>暂无数据</source>
            <translation>No data</translation>
        </message>
        <message>
            <location filename="../qml/page/message/Message.qml" line="99" />
            <source>客服</source>
            <translation>CS</translation>
        </message>
        <message>
            <location filename="../qml/page/message/Message.qml" line="117" />
            <source>有新回复</source>
            <translation>New reply</translation>
        </message>
    </context>
    <context>
        <name>ModalWrapper</name>
        <message>
            <location filename="../qml/page/pc_modals/account/ModalWrapper.qml" line="65" />
            <source>返回</source>
            <translation>Back</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/ModalWrapper.qml" line="94" />
            <source>关闭</source>
            <translation>Close</translation>
        </message>
    </context>
    <context>
        <name>Mode</name>
        <message>
            <location filename="../qml/page/mode/Mode.qml" line="36" />
            <source>模式和位置</source>
            <translation>Mode and position</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/Mode.qml" line="53" />
            <source>自动匹配最快路线</source>
            <translation>Auto-select Route</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/Mode.qml" line="138" />
            <source>信号强度 %1</source>
            <translation>Signal strength %1</translation>
        </message>
    </context>
    <context>
        <name>ModeHeader</name>
        <message>
            <location filename="../qml/page/mode/ModeHeader.qml" line="39" />
            <source>智能模式</source>
            <translation>Intelligent mode</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/ModeHeader.qml" line="40" />
            <source>全局代理</source>
            <translation>Global Mode</translation>
        </message>
    </context>
    <context>
        <name>ModeHeaderController</name>
        <message>
            <location filename="../src/ui/nodes/mode_header_controller.cpp" line="32" />
            <source>自动获取属地失败,暂不支持智能模式,请重启程序！</source>
            <translation>Location auto-detect failed. Smart mode not supported yet. Restart the app!</translation>
        </message>
    </context>
    <context>
        <name>NodeDialog</name>
        <message>
            <location filename="../qml/page/mode/NodeDialog.qml" line="11" />
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/NodeDialog.qml" line="12" />
            <source>确认切换</source>
            <translation>Confirm</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/NodeDialog.qml" line="48" />
            <source>关闭</source>
            <translation>Close</translation>
        </message>
    </context>
    <context>
        <name>NodeProvider</name>
        <message>
            <location filename="../src/store/node_provider.cpp" line="297" />
            <source>免费</source>
            <translation>Free</translation>
        </message>
    </context>
    <context>
        <name>Order</name>
        <message>
            <source>空记录</source>
            <translation>Empty record</translation>
        </message>
        <message>
            <source>订单号：</source>
            <translation>Order ID: </translation>
        </message>
        <message>
            <source>复制订单号</source>
            <translation>Copy order ID</translation>
        </message>
        <message>
            <source>购买时间：</source>
            <translation>Purchase time: </translation>
        </message>
    </context>
    <context>
        <name>OrderController</name>
        <message>
            <source>(未支付)</source>
            <translation>(Unpaid)</translation>
        </message>
        <message>
            <source>(已支付)</source>
            <translation>(Completed)</translation>
        </message>
        <message>
            <source>(已取消)</source>
            <translation>(Canceled)</translation>
        </message>
    </context>
    <context>
        <name>PayConfirmPopup</name>
        <message>
            <source>支付确认</source>
            <translation>Payment confirmation</translation>
        </message>
        <message>
            <source>如未完成支付，请点击下方去支付即可再次支付！</source>
            <translation>If you have not completed the payment, please click below to pay to pay again!</translation>
        </message>
        <message>
            <source>去支付</source>
            <translation>Go to pay</translation>
        </message>
        <message>
            <source>已完成</source>
            <translation>Completed</translation>
        </message>
    </context>
    <context>
        <name>PayPopup</name>
        <message>
            <source>支付</source>
            <translation>Payment</translation>
        </message>
        <message>
            <source>加载中...</source>
            <translation>Loading...</translation>
        </message>
    </context>
    <context>
        <name>PayPopupController</name>
        <message>
            <source>无法打开浏览器，支付地址已复制，请粘贴到浏览器中打开</source>
            <translation>The browser could not be opened. The payment address has been copied; paste it into your browser.</translation>
        </message>
        <message>
            <source>支付失败</source>
            <translation>Payment failure</translation>
        </message>
        <message>
            <source>您已成为</source>
            <translation>You have become a </translation>
        </message>
        <message>
            <source>尊享会员</source>
            <translation> premium member.</translation>
        </message>
    </context>
    <context>
        <name>PaySuccessPopup</name>
        <message>
            <source>支付成功</source>
            <translation>Successful purchase</translation>
        </message>
        <message>
            <source>确定</source>
            <translation>Confirm</translation>
        </message>
    </context>
    <context>
        <name>PaymentMethodModal</name>
        <message>
            <source>付款方式</source>
            <translation>Payment method</translation>
        </message>
    </context>
    <context>
        <name>PcHeader</name>
        <message>
            <location filename="../qml/route/PcHeader.qml" line="33" />
            <source>产品标志</source>
            <translation>Product logo</translation>
        </message>
        <message>
            <location filename="../qml/route/PcHeader.qml" line="64" />
            <source>推荐</source>
            <translation>REC</translation>
        </message>
        <message>
            <location filename="../qml/route/PcHeader.qml" line="73" />
            <source>通知</source>
            <translation>Notify</translation>
        </message>
        <message>
            <location filename="../qml/route/PcHeader.qml" line="105" />
            <source>账户</source>
            <translation>Account</translation>
        </message>
        <message>
            <location filename="../qml/route/PcHeader.qml" line="143" />
            <source>头像</source>
            <translation>Avatar</translation>
        </message>
        <message>
            <location filename="../qml/route/PcHeader.qml" line="165" />
            <source>登录</source>
            <translation>Sign In</translation>
        </message>
        <message>
            <location filename="../qml/route/PcHeader.qml" line="173" />
            <source>注册</source>
            <translation>Sign Up</translation>
        </message>
        <message>
            <location filename="../qml/route/PcHeader.qml" line="202" />
            <source>限时抢终生免费使用权！</source>
            <translation>Limited time grab lifetime free usage rights!</translation>
        </message>
    </context>
    <context>
        <name>PcMembershipTag</name>
        <message>
            <location filename="../qml/route/PcMembershipTag.qml" line="10" />
            <source>SVIP会员</source>
            <translation>SVIP</translation>
        </message>
        <message>
            <location filename="../qml/route/PcMembershipTag.qml" line="11" />
            <source>VIP会员</source>
            <translation>VIP</translation>
        </message>
        <message>
            <location filename="../qml/route/PcMembershipTag.qml" line="11" />
            <source>免费会员</source>
            <translation>Free Membership</translation>
        </message>
    </context>
    <context>
        <name>PcModals</name>
        <message>
            <source>会员服务协议</source>
            <translation>Member Service Agreement</translation>
        </message>
    </context>
    <context>
        <name>PicturePreview</name>
        <message>
            <location filename="../qml/page/message/PicturePreview.qml" line="31" />
            <source>图片预览</source>
            <translation>Picture preview</translation>
        </message>
    </context>
    <context>
        <name>PollEvent</name>
        <message>
            <location filename="../src/utils/poll_event.cpp" line="55" />
            <source>连接被断开（强制断开）</source>
            <translation>Connection was disconnected (forcibly disconnected)</translation>
        </message>
        <message>
            <location filename="../src/utils/poll_event.cpp" line="57" />
            <source>连接被断开（流量已耗尽）</source>
            <translation>Connection was disconnected (data quota exhausted)</translation>
        </message>
    </context>
    <context>
        <name>PrivacyModal</name>
        <message>
            <location filename="../qml/page/about/PrivacyModal.qml" line="7" />
            <source>隐私政策</source>
            <translation>Privacy Policy</translation>
        </message>
    </context>
    <context>
        <name>RecommandModal</name>
        <message>
            <location filename="../qml/page/recommand/RecommandModal.qml" line="28" />
            <source>推荐</source>
            <translation>REC</translation>
        </message>
    </context>
    <context>
        <name>RegistController</name>
        <message>
            <location filename="../src/ui/account/regist_controller.cpp" line="67" />
            <source>验证码已发送</source>
            <translation>Verification code has been sent</translation>
        </message>
        <message>
            <location filename="../src/ui/account/regist_controller.cpp" line="93" />
            <source>两次输入密码不一致</source>
            <translation>Password mismatched</translation>
        </message>
        <message>
            <location filename="../src/ui/account/regist_controller.cpp" line="98" />
            <source>未获取到数字ID，请稍后重试</source>
            <translation>Faild to get digital ID, please try again later.</translation>
        </message>
    </context>
    <context>
        <name>RegistModal</name>
        <message>
            <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="10" />
            <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="170" />
            <source>注册</source>
            <translation>Sign Up</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="40" />
            <source>您的数字账户</source>
            <translation>Your digital account</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="100" />
            <source>请输入密码以注册，您可以使用邮箱或数字ID跨端登录。</source>
            <translation>Please enter your password to register. You can use email or digital ID for cross end login.</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="111" />
            <source>设置密码 &amp; 邮箱</source>
            <translation>Set Password&amp;Email</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="121" />
            <source>绑定邮箱</source>
            <translation>Email</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="131" />
            <source>请输入验证码</source>
            <translation>Please enter verification code</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="143" />
            <source>输入8~12位密码</source>
            <translation>Enter 8~12 characters</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="153" />
            <source>确认密码</source>
            <translation>Confirm password</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="162" />
            <source>输入邀请码（可选）</source>
            <translation>Enter invitation code (optional)</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="181" />
            <source>已有账号？</source>
            <translation>Have an Account?</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="189" />
            <source>立即登录</source>
            <translation>Sign in</translation>
        </message>
    </context>
    <context>
        <name>RenderNodeList</name>
        <message>
            <source>节点加载中…</source>
            <translation>Loading nodes…</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/RenderNodeList.qml" line="39" />
            <source>还没有收藏的节点</source>
            <translation>No favourite nodes yet</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/RenderNodeList.qml" line="39" />
            <source>暂无节点</source>
            <translation>No nodes</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/RenderNodeList.qml" line="70" />
            <source>已展开</source>
            <translation>Expanded</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/RenderNodeList.qml" line="70" />
            <source>已收起</source>
            <translation>Collapsed</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/RenderNodeList.qml" line="125" />
            <source>信号强度 %1</source>
            <translation>Signal strength %1</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/RenderNodeList.qml" line="267" />
            <source>取消收藏</source>
            <translation>Remove from favourites</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/RenderNodeList.qml" line="267" />
            <source>加入收藏</source>
            <translation>Add to favourites</translation>
        </message>
    </context>
    <context>
        <name>RenderNodeListController</name>
        <message>
            <location filename="../src/ui/nodes/render_node_list_controller.cpp" line="127" />
            <source>超时</source>
            <translation>Time out</translation>
        </message>
    </context>
    <context>
        <name>RetrievePwdController</name>
        <message>
            <location filename="../src/ui/account/retrieve_pwd_controller.cpp" line="29" />
            <source>两次输入密码不一致</source>
            <translation>Password mismatched</translation>
        </message>
    </context>
    <context>
        <name>RetrievePwdModal</name>
        <message>
            <location filename="../qml/page/pc_modals/account/RetrievePwdModal.qml" line="9" />
            <source>忘记密码？</source>
            <translation>Forgot Password?</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/RetrievePwdModal.qml" line="35" />
            <source>您的新密码必须与以前使用的密码不同。</source>
            <translation>Your new password must be different from the old one.</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/RetrievePwdModal.qml" line="46" />
            <source>新密码</source>
            <translation>New Password</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/RetrievePwdModal.qml" line="56" />
            <source>请再次输入新密码</source>
            <translation>Please re-enter your new password</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/RetrievePwdModal.qml" line="65" />
            <source>重设密码</source>
            <translation>Reset password</translation>
        </message>
    </context>
    <context>
        <name>SettingModal</name>
        <message>
            <location filename="../qml/page/pc_modals/setting/SettingModal.qml" line="29" />
            <source>设置</source>
            <translation>Setting</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/setting/SettingModal.qml" line="124" />
            <source>选择国家或地区</source>
            <translation>Country or Region</translation>
        </message>
        <message>
            <source>系统全局模式</source>
            <translation>System-wide mode</translation>
        </message>
        <message>
            <source>让游戏、命令行工具等不走系统代理的程序也经过节点，下次连接时生效</source>
            <translation>Also routes games and command-line tools that ignore the system proxy; applies from the next connection.</translation>
        </message>
    </context>
    <context>
        <name>SettingModalController</name>
        <message>
            <location filename="../src/ui/setting_modal_controller.cpp" line="76" />
            <source>当前会员类型不支持自定义国家！</source>
            <translation>Member type does not support custom country!</translation>
        </message>
    </context>
    <context>
        <name>ShareController</name>
        <message>
            <location filename="../src/ui/share/share_controller.cpp" line="50" />
            <source>分享链接已复制</source>
            <translation>The sharing link has been copied</translation>
        </message>
        <message>
            <location filename="../src/ui/share/share_controller.cpp" line="66" />
            <source>领取成功</source>
            <translation>Receive successfully</translation>
        </message>
    </context>
    <context>
        <name>SharePC</name>
        <message>
            <location filename="../qml/page/share/SharePC.qml" line="57" />
            <source>奖励规则</source>
            <translation>Reward rules</translation>
        </message>
        <message>
            <location filename="../qml/page/share/SharePC.qml" line="88" />
            <source>邀请您的朋友成为VIP,您和您的朋友都将获得VIP会员身份作为奖励</source>
            <translation>Invite your friend to become VIP, and both you and your friend will receive VIP membership as a reward</translation>
        </message>
        <message>
            <location filename="../qml/page/share/SharePC.qml" line="102" />
            <source>邀请成功人数(人)</source>
            <translation>Successful invites</translation>
        </message>
        <message>
            <location filename="../qml/page/share/SharePC.qml" line="103" />
            <source>获得奖励时长(小时)</source>
            <translation>Received rewards</translation>
        </message>
        <message>
            <location filename="../qml/page/share/SharePC.qml" line="144" />
            <source>您的专属邀请码：</source>
            <translation>Your exclusive invitation code:</translation>
        </message>
        <message>
            <location filename="../qml/page/share/SharePC.qml" line="171" />
            <source>复制邀请码</source>
            <translation>Copy the invitation code</translation>
        </message>
        <message>
            <location filename="../qml/page/share/SharePC.qml" line="186" />
            <source>链接分享</source>
            <translation>Share link</translation>
        </message>
        <message>
            <location filename="../qml/page/share/SharePC.qml" line="192" />
            <source>领取奖励</source>
            <translation>Receive a reward</translation>
        </message>
    </context>
    <context>
        <name>ShareRules</name>
        <message>
            <location filename="../qml/page/share/ShareRules.qml" line="70" />
            <source>奖励规则</source>
            <translation>Reward rules</translation>
        </message>
        <message>
            <location filename="../qml/page/share/ShareRules.qml" line="103" />
            <source>确定</source>
            <translation>Confirm</translation>
        </message>
        <message>
            <location filename="../qml/page/share/ShareRules.qml" line="116" />
            <source>关闭</source>
            <translation>Close</translation>
        </message>
    </context>
    <context>
        <name>StatisticsCard</name>
        <message>
            <location filename="../qml/route/StatisticsCard.qml" line="39" />
            <source>已用流量</source>
            <translation>Used traffic</translation>
        </message>
        <message>
            <location filename="../qml/route/StatisticsCard.qml" line="49" />
            <source>总流量</source>
            <translation>Total traffic</translation>
        </message>
        <message>
            <location filename="../qml/route/StatisticsCard.qml" line="72" />
            <source>下载</source>
            <translation>Download</translation>
        </message>
        <message>
            <location filename="../qml/route/StatisticsCard.qml" line="72" />
            <source>上传</source>
            <translation>Upload</translation>
        </message>
        <message>
            <location filename="../qml/route/StatisticsCard.qml" line="102" />
            <source>我的账户</source>
            <translation>My Account</translation>
        </message>
    </context>
    <context>
        <name>SubmitFeedback</name>
        <message>
            <location filename="../qml/page/message/SubmitFeedback.qml" line="48" />
            <source>返回</source>
            <translation>Back</translation>
        </message>
        <message>
            <location filename="../qml/page/message/SubmitFeedback.qml" line="125" />
            <source>我们通常在3分钟内回复</source>
            <translation>We usually reply within 3 minutes</translation>
        </message>
        <message>
            <location filename="../qml/page/message/SubmitFeedback.qml" line="133" />
            <source>使用中有任何问题或者对产品不满意随时联系我
您会很快收到答复</source>
            <translation>If you have any problems or are not satisfied with the product during use, please feel free to contact me.
 You will receive a reply soon</translation>
        </message>
        <message>
            <location filename="../qml/page/message/SubmitFeedback.qml" line="178" />
            <source>查看图片</source>
            <translation>View picture</translation>
        </message>
        <message>
            <location filename="../qml/page/message/SubmitFeedback.qml" line="193" />
            <source>移除图片</source>
            <translation>Remove picture</translation>
        </message>
        <message>
            <location filename="../qml/page/message/SubmitFeedback.qml" line="216" />
            <source>输入回复...</source>
            <translation>Enter...</translation>
        </message>
        <message>
            <location filename="../qml/page/message/SubmitFeedback.qml" line="237" />
            <source>选择图片</source>
            <translation>Choose pictures</translation>
        </message>
        <message>
            <location filename="../qml/page/message/SubmitFeedback.qml" line="245" />
            <source>发送</source>
            <translation>Send</translation>
        </message>
    </context>
    <context>
        <name>SubmitFeedbackController</name>
        <message>
            <location filename="../src/ui/message/submit_feedback_controller.cpp" />
            <source>最多选择五张照片</source>
            <translation>Select up to five photos</translation>
        </message>
        <message>
            <location filename="../src/ui/message/submit_feedback_controller.cpp" />
            <source>图片上传失败，请重试</source>
            <translation>The pictures could not be uploaded, please try again</translation>
        </message>
        <message>
            <location filename="../src/ui/message/submit_feedback_controller.cpp" />
            <source>%1 张图片上传失败，消息已发送，未包含这些图片</source>
            <translation>%1 picture(s) could not be uploaded; the message was sent without them</translation>
        </message>
        <message>
            <location filename="../src/ui/message/submit_feedback_controller.cpp" />
            <source>发送失败，请检查网络后重试</source>
            <translation>Sending failed, please check the network and try again</translation>
        </message>
    </context>
    <context>
        <name>SucceedModal</name>
        <message>
            <location filename="../qml/page/pc_modals/account/SucceedModal.qml" line="42" />
            <source>关闭</source>
            <translation>Close</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/SucceedModal.qml" line="56" />
            <source>成功</source>
            <translation>Success</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/SucceedModal.qml" line="91" />
            <source>注册成功！</source>
            <translation>Registration successful!</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/SucceedModal.qml" line="92" />
            <source>密码已更改！</source>
            <translation>Your password has been reset!</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/SucceedModal.qml" line="93" />
            <source>邮箱修改成功！</source>
            <translation>Email modification successful!</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/SucceedModal.qml" line="106" />
            <source>继续登录</source>
            <translation>Proceed to Sign In</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/SucceedModal.qml" line="106" />
            <source>确定</source>
            <translation>Confirm</translation>
        </message>
    </context>
    <context>
        <name>SwitchAccountController</name>
        <message>
            <location filename="../src/ui/account/switch_account_controller.cpp" line="65" />
            <source>切换成功！</source>
            <translation>Switch successfully!</translation>
        </message>
    </context>
    <context>
        <name>SwitchAccountModal</name>
        <message>
            <location filename="../qml/page/pc_modals/account/SwitchAccountModal.qml" line="9" />
            <source>切换账号</source>
            <translation>Switch Account</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/SwitchAccountModal.qml" line="37" />
            <location filename="../qml/page/pc_modals/account/SwitchAccountModal.qml" line="81" />
            <source>数字ID:</source>
            <translation>Digital ID:</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/SwitchAccountModal.qml" line="142" />
            <location filename="../qml/page/pc_modals/account/SwitchAccountModal.qml" line="161" />
            <source>添加账号</source>
            <translation>Add Account</translation>
        </message>
    </context>
    <context>
        <name>TermsModal</name>
        <message>
            <location filename="../qml/page/about/TermsModal.qml" line="7" />
            <source>服务条款</source>
            <translation>Terms of Service</translation>
        </message>
    </context>
    <context>
        <name>TrafficModal</name>
        <message>
            <location filename="../qml/page/history/TrafficModal.qml" line="10" />
            <source>流量统计</source>
            <translation>Traffic statistics</translation>
        </message>
        <message>
            <location filename="../qml/page/history/TrafficModal.qml" line="48" />
            <source>已用流量</source>
            <translation>Used traffic</translation>
        </message>
        <message>
            <location filename="../qml/page/history/TrafficModal.qml" line="60" />
            <source>总流量</source>
            <translation>Total traffic</translation>
        </message>
        <message>
            <location filename="../qml/page/history/TrafficModal.qml" line="69" />
            <source>下次流量重置日期: </source>
            <translation>Next data reset date: </translation>
        </message>
    </context>
    <context>
        <name>TrayManager</name>
        <message>
            <location filename="../src/ui/shell/tray_manager.cpp" line="61" />
            <source>仪表盘</source>
            <translation>Dashboard</translation>
        </message>
        <message>
            <location filename="../src/ui/shell/tray_manager.cpp" line="55" />
            <source>断开连接</source>
            <translation>Disonnect</translation>
        </message>
        <message>
            <location filename="../src/ui/shell/tray_manager.cpp" line="56" />
            <source>连接</source>
            <translation>Connect</translation>
        </message>
        <message>
            <location filename="../src/ui/shell/tray_manager.cpp" line="65" />
            <source>退出软件</source>
            <translation>Exit</translation>
        </message>
        <message>
            <location filename="../src/ui/shell/tray_manager.cpp" line="54" />
            <source>正在重新连接…</source>
            <translation>Reconnecting…</translation>
        </message>
        <message>
            <location filename="../src/ui/shell/tray_manager.cpp" line="58" />
            <source>已连接</source>
            <translation>Connected</translation>
        </message>
        <message>
            <location filename="../src/ui/shell/tray_manager.cpp" line="59" />
            <source>未连接</source>
            <translation>Not connected</translation>
        </message>
        <message>
            <location filename="../src/ui/shell/tray_manager.cpp" line="67" />
            <source>Brevane加速器</source>
            <translation>brevaneVPN</translation>
        </message>
    </context>
    <context>
        <name>Tunvex</name>
        <message>
            <location filename="../src/tunvex/config.cpp" line="191" />
            <source>无法创建引擎配置目录：%1</source>
            <translation>Cannot create the engine configuration directory: %1</translation>
        </message>
        <message>
            <location filename="../src/tunvex/config.cpp" line="197" />
            <source>无法写入 %1：%2</source>
            <translation>Cannot write %1: %2</translation>
        </message>
        <message>
            <location filename="../src/tunvex/tunvex.cpp" line="64" />
            <source>引擎的流量读数不是数字</source>
            <translation>The engine's traffic reading is not a pair of numbers.</translation>
        </message>
        <message>
            <location filename="../src/tunvex/tunvex.cpp" line="72" />
            <source>引擎的启动状态不是布尔值</source>
            <translation>The engine's started state is not true or false.</translation>
        </message>
        <message>
            <location filename="../src/sbox/sbox.cpp" line="28" />
            <source>无法创建日志文件 %1：%2</source>
            <translation>Cannot create the log file %1: %2</translation>
        </message>
    </context>
    <context>
        <name>UiHelpers</name>
        <message>
            <location filename="../src/ui/ui_helpers.cpp" line="22" />
            <source>复制成功</source>
            <translation>Copied</translation>
        </message>
        <message>
            <location filename="../src/ui/ui_helpers.cpp" line="26" />
            <source>周卡</source>
            <translation>Weekly</translation>
        </message>
        <message>
            <location filename="../src/ui/ui_helpers.cpp" line="27" />
            <source>月卡</source>
            <translation>Monthly</translation>
        </message>
        <message>
            <location filename="../src/ui/ui_helpers.cpp" line="28" />
            <source>季卡</source>
            <translation>Quarterly</translation>
        </message>
        <message>
            <location filename="../src/ui/ui_helpers.cpp" line="29" />
            <source>年卡</source>
            <translation>Annually</translation>
        </message>
    </context>
    <context>
        <name>UpdatePwdController</name>
        <message>
            <location filename="../src/ui/account/update_pwd_controller.cpp" line="39" />
            <source>两次输入密码不一致</source>
            <translation>Password mismatched</translation>
        </message>
    </context>
    <context>
        <name>UpdatePwdModal</name>
        <message>
            <location filename="../qml/page/pc_modals/account/UpdatePwdModal.qml" line="9" />
            <source>修改密码</source>
            <translation>Update Password</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/UpdatePwdModal.qml" line="34" />
            <source>请输入旧密码</source>
            <translation>Please enter old password</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/UpdatePwdModal.qml" line="44" />
            <source>请输入新密码</source>
            <translation>Please enter new password</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/UpdatePwdModal.qml" line="54" />
            <source>请再次输入新密码</source>
            <translation>Please re-enter your new password</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/UpdatePwdModal.qml" line="63" />
            <source>重设密码</source>
            <translation>Reset password</translation>
        </message>
    </context>
    <context>
        <name>UpgradeDialog</name>
        <message>
            <location filename="../qml/page/mode/UpgradeDialog.qml" line="16" />
            <source>温馨提示</source>
            <translation>Warm Tips</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/UpgradeDialog.qml" line="17" />
            <source>去升级</source>
            <translation>Upgrade Now</translation>
        </message>
        <message>
            <location filename="../qml/page/mode/UpgradeDialog.qml" line="59" />
            <source>%1秒后自动跳转</source>
            <translation>Automatically jump after %1 seconds.</translation>
        </message>
    </context>
    <context>
        <name>UpgradeDialogController</name>
        <message>
            <location filename="../src/ui/nodes/upgrade_dialog_controller.cpp" line="191" />
            <source>您当前所在会员组无法使用VIP节点，请升级会员等级。</source>
            <translation>The current node requires VIP to select and use</translation>
        </message>
        <message>
            <location filename="../src/ui/nodes/upgrade_dialog_controller.cpp" line="192" />
            <source>您当前所在会员组无法使用SVIP节点，请升级会员等级。</source>
            <translation>The current node requires SVIP to select and use</translation>
        </message>
    </context>
    <context>
        <name>UpgradeModal</name>
        <message>
            <location filename="../qml/page/version/UpgradeModal.qml" line="43" />
            <source>关闭</source>
            <translation>Close</translation>
        </message>
        <message>
            <location filename="../qml/page/version/UpgradeModal.qml" line="55" />
            <source>版本更新</source>
            <translation>Version upgrade</translation>
        </message>
        <message>
            <location filename="../qml/page/version/UpgradeModal.qml" line="63" />
            <source>检测到有新版本，当前版本号：</source>
            <translation>New release found, current version:</translation>
        </message>
        <message>
            <location filename="../qml/page/version/UpgradeModal.qml" line="101" />
            <source>下载更新</source>
            <translation>Upgrade</translation>
        </message>
    </context>
    <context>
        <name>ValidatedInputField</name>
        <message>
            <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="30" />
            <source>请输入账号或邮箱</source>
            <translation>Please enter account/email</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="31" />
            <source>请输入密码</source>
            <translation>Enter your password</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="32" />
            <source>请输入正确格式的密码</source>
            <translation>Password is invalid</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="33" />
            <source>请输入邮箱</source>
            <translation>Please enter email</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="34" />
            <source>请输入邮箱地址</source>
            <translation>Enter your email</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="35" />
            <source>请输入正确格式的邮箱</source>
            <translation>Email is invalid</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="36" />
            <source>请输入验证码</source>
            <translation>Please enter verification code</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="101" />
            <source>显示密码</source>
            <translation>Show password</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="101" />
            <source>隐藏密码</source>
            <translation>Hide password</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="154" />
            <source>发送验证码</source>
            <translation>Send captcha</translation>
        </message>
    </context>
    <context>
        <name>VerifyController</name>
        <message>
            <location filename="../src/ui/account/verify_controller.cpp" line="28" />
            <source>验证码已发送</source>
            <translation>Verification code has been sent</translation>
        </message>
    </context>
    <context>
        <name>VerifyModal</name>
        <message>
            <location filename="../qml/page/pc_modals/account/VerifyModal.qml" line="10" />
            <source>输入验证码</source>
            <translation>Input OTP code</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/VerifyModal.qml" line="53" />
            <source>验证</source>
            <translation>Verify</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/VerifyModal.qml" line="64" />
            <source>没收到验证码？</source>
            <translation>Didn't receive code?</translation>
        </message>
        <message>
            <location filename="../qml/page/pc_modals/account/VerifyModal.qml" line="72" />
            <source>重新发送</source>
            <translation>Resend code</translation>
        </message>
    </context>
    <context>
        <name>VersionModal</name>
        <message>
            <location filename="../qml/page/version/VersionModal.qml" line="43" />
            <source>关闭</source>
            <translation>Close</translation>
        </message>
        <message>
            <location filename="../qml/page/version/VersionModal.qml" line="55" />
            <source>检测到有新版本，当前版本号：</source>
            <translation>New release found, current version:</translation>
        </message>
        <message>
            <location filename="../qml/page/version/VersionModal.qml" line="55" />
            <source>APP版本</source>
            <translation>App Version</translation>
        </message>
        <message>
            <location filename="../qml/page/version/VersionModal.qml" line="86" />
            <source>已是最新版本</source>
            <translation>Great, it's the latest version !</translation>
        </message>
        <message>
            <location filename="../qml/page/version/VersionModal.qml" line="100" />
            <source>下载更新</source>
            <translation>Upgrade</translation>
        </message>
        <message>
            <location filename="../qml/page/version/VersionModal.qml" line="100" />
            <source>我知道了</source>
            <translation>OK</translation>
        </message>
    </context>
    <context>
        <name>VipDescription</name>
        <message>
            <source>会员特权对比</source>
            <translation>Membership Privileges</translation>
        </message>
        <message>
            <source>免费</source>
            <translation>Free</translation>
        </message>
        <message>
            <source>VIP会员</source>
            <translation>VIP</translation>
        </message>
        <message>
            <source>SVIP尊享会员</source>
            <translation>SVIP</translation>
        </message>
    </context>
    <context>
        <name>VipDescriptionModal</name>
        <message>
            <source>返回</source>
            <translation>Back</translation>
        </message>
        <message>
            <source>购买会员</source>
            <translation>Subscription</translation>
        </message>
        <message>
            <source>帮助</source>
            <translation>Help</translation>
        </message>
    </context>
    <context>
        <name>VipModal</name>
        <message>
            <source>会员特权对比</source>
            <translation>Membership Privileges</translation>
        </message>
        <message>
            <source>关闭</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>购买会员</source>
            <translation>Subscription</translation>
        </message>
        <message>
            <source>解锁所有位置</source>
            <translation>Enable all locations</translation>
        </message>
        <message>
            <source>更多设备</source>
            <translation>More devices</translation>
        </message>
        <message>
            <source>高速线路</source>
            <translation>Express route</translation>
        </message>
        <message>
            <source>免除广告</source>
            <translation>Ad-Free</translation>
        </message>
        <message>
            <source>更多流量</source>
            <translation>More traffic</translation>
        </message>
    </context>
    <context>
        <name>VipPay</name>
        <message>
            <source>VIP会员</source>
            <translation>VIP</translation>
        </message>
        <message>
            <source>SVIP会员</source>
            <translation>SVIP</translation>
        </message>
        <message>
            <source>限时特惠</source>
            <translation>Promotion</translation>
        </message>
        <message>
            <source>限时</source>
            <translation>Time</translation>
        </message>
        <message>
            <source>月</source>
            <translation>Month</translation>
        </message>
        <message>
            <source>开通即表示阅读并同意</source>
            <translation>Subscribing indicates that you have read and accepted the</translation>
        </message>
        <message>
            <source>会员服务协议</source>
            <translation>Member Service Agreement</translation>
        </message>
    </context>
    <context>
        <name>VipPayController</name>
        <message>
            <source>确认协议开通并支付</source>
            <translation>Subscribe</translation>
        </message>
        <message>
            <source>升级为SVIP</source>
            <translation>Upgrade to SVIP</translation>
        </message>
        <message>
            <source>确认续费并支付</source>
            <translation>Confirm renewal</translation>
        </message>
        <message>
            <source>已优惠</source>
            <translation>Discounted</translation>
        </message>
    </context>
    <context>
        <name>Wiring</name>
        <message>
            <location filename="../src/ui/wiring.cpp" line="32" />
            <source>暂时无法连接服务，您仍保持登录，稍后将自动重试</source>
            <translation>Cannot reach the service right now. You are still signed in; retrying shortly.</translation>
        </message>
        <message>
            <location filename="../src/ui/wiring.cpp" line="35" />
            <source>节点列表刷新失败，正在显示上次的列表</source>
            <translation>Could not refresh the node list; showing the last one.</translation>
        </message>
    </context>
</TS>
